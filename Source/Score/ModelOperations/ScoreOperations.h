#pragma once

// The undoable changes of values the score holds as a whole: the default
// tempo, the numbered score value, the automatic drum track, the text-style
// table, title and composer and the instrument-template table. Each holds
// the score it was made for (not the document's: attaching keeps it) and
// uses no path; the score must outlive it, which the document's undo
// history does by dying with the document.
//
// The inverses of the default tempo, the score value and the drum track
// take the undone values from this operation and read the values they
// replace from the score when they are made (after the apply); the other
// classes exchange their old and new values.

#include "Mac/MacMFC/Collections/String.h"
#include "Score/DrumTrackSettings.h"
#include "Score/ModelOperations/ScoreAtomOperation.h"
#include "Score/Parts/InstrumentTemplateList.h"
#include "Score/Texts/ETextStyleMgr.h"

namespace ov {

// What the score-value classes share: the score they were made for.
class COpScoreValue : public CScoreAtomOperation {
public:
    explicit COpScoreValue(CScore& score);

    // The score stays the one the operation was made for.
    void AttachToDocument(IOperationDocument* document) override;
};

class COpScoreDefaultTempo final : public COpScoreValue {
public:
    // Beat unit, dotted flag and beats per minute.
    COpScoreDefaultTempo(CScore& score, int unit, int dotted, int beatsPerMinute);

    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // CScore::SetDefaultTempo, which also sets a linked MIDI model's tempo.
    bool Apply() override;

private:
    int m_unit;
    int m_dotted;
    int m_beatsPerMinute;
    int m_oldUnit;
    int m_oldDotted;
    int m_oldBeatsPerMinute;
};

class COpScoreParam final : public COpScoreValue {
public:
    COpScoreParam(CScore& score, int number, int value);

    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // CScore::ApplyParam: number 0 only, stored as 0 or 1.
    bool Apply() override;

private:
    int m_number;
    int m_value;
    int m_oldValue;
};

class COpScoreDrumTrack final : public COpScoreValue {
public:
    // The id of no drum part.
    static constexpr DWORD kNoPart = 0xFFFFFFFF;

    // The part that becomes the drum part, or none.
    COpScoreDrumTrack(CScore& score, const CDrumTrackSettings& settings, const CPart* drumPart);

    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // Finds the drum part by id among the score's parts (none when it is
    // gone) and sets the drum track (CScore::SetDrumTrack).
    bool Apply() override;

private:
    COpScoreDrumTrack(CScore& score, const CDrumTrackSettings& settings, DWORD drumPartId);

    CDrumTrackSettings m_settings;
    CDrumTrackSettings m_oldSettings;
    DWORD m_partId;
    DWORD m_oldPartId;
};

class COpScoreTextStylesChange final : public COpScoreValue {
public:
    COpScoreTextStylesChange(CScore& score, const CETextStyleMgr& styles);

    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // The score's table becomes a copy of the new one, record by record.
    bool Apply() override;

private:
    COpScoreTextStylesChange(CScore& score, const CETextStyleMgr& styles, const CETextStyleMgr& oldStyles);

    CETextStyleMgr m_styles;
    CETextStyleMgr m_oldStyles;
};

class COpScoreTitleComposer final : public COpScoreValue {
public:
    COpScoreTitleComposer(CScore& score, const CString& title, const CString& composer);

    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    bool Apply() override;

private:
    COpScoreTitleComposer(CScore& score, const CString& title, const CString& composer, const CString& oldTitle,
                          const CString& oldComposer);

    CString m_title;
    CString m_composer;
    CString m_oldTitle;
    CString m_oldComposer;
};

class COpScoreVoicesChange final : public COpScoreValue {
public:
    COpScoreVoicesChange(CScore& score, const CInstrumentTemplateList& templates);

    std::unique_ptr<CAtomOperation> CreateAtomInverse() const override;
    // The whole instrument-template table is copied over the score's.
    bool Apply() override;

private:
    COpScoreVoicesChange(CScore& score, const CInstrumentTemplateList& templates,
                         const CInstrumentTemplateList& oldTemplates);

    CInstrumentTemplateList m_templates;
    CInstrumentTemplateList m_oldTemplates;
};

} // namespace ov
