/*
 * Edits the FluidSynth settings and the SoundFont of one playback device. Load fills the page:
 * ranges and choices come from the FluidSynth library, values from the device's stored settings,
 * and the list from the SoundFont library. Apply writes the controls back and saves. SetDevice
 * points the page at another device and loads again. Two flags separate the page's own list
 * selections from the user's, because Apply must not store a SoundFont that the page merely
 * preselected.
 */
#include "MIDI/Dialogs/FluidSynthPlaybackSetupWidget.h"

#include "MIDI/Dialogs/FluidSynthSoundfontsLibraryDlg.h"
#include "MIDI/NativeSounds/FluidSynthDefaults.h"
#include "QtKit/Dialogs/OVQtUIImpl.h"

#include "ui_FluidSynthPlaybackSetupWidget.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>

#include <memory>

namespace ov {

namespace {

using FluidSettingsPtr = std::unique_ptr<fluid_settings_t, decltype(&delete_fluid_settings)>;

// Callback for fluid_settings_foreach_option: data is the caller's vector of strings, and the text
// is copied into it, so nothing refers to the library's memory afterwards.
void AppendFluidSettingOption(void* data, const char* /*name*/, const char* option)
{
    if (option != nullptr)
        static_cast<std::vector<std::string>*>(data)->emplace_back(option);
}

void SetFluidNumberRange(fluid_settings_t* settings, const char* name, QDoubleSpinBox* box)
{
    double minimum = 0.0;
    double maximum = 1.0;
    // A failed query may leave the two numbers in any state, so the fallback of 0 to 1 is written
    // again.
    if (fluid_settings_getnum_range(settings, name, &minimum, &maximum) != FLUID_OK) {
        minimum = 0.0;
        maximum = 1.0;
    }
    box->setRange(minimum, maximum);
}

// FLUID_NO_TYPE is the library's answer for a name it does not have, which lets the page disable
// the matching field.
bool IsKnownFluidSetting(fluid_settings_t* settings, const char* name)
{
    return fluid_settings_get_type(settings, name) != FLUID_NO_TYPE;
}

} // namespace

// Options arrive in the order in which the library reports them; a null argument gives an empty
// list.
std::vector<std::string> GetSettingOptions(fluid_settings_t* settings, const char* name)
{
    std::vector<std::string> options;
    if (settings != nullptr && name != nullptr)
        fluid_settings_foreach_option(settings, name, &options, AppendFluidSettingOption);
    return options;
}

// The managers start with the first device's ids, and SetDevice replaces them. Nothing is loaded
// here, so the controls hold no stored values until Load runs.
CFluidSynthPlaybackSetupWidget::CFluidSynthPlaybackSetupWidget(QWidget* parent)
    : OVQtFormWidget(new OVQtUIImpl<Ui::CFluidSynthPlaybackSetupWidget>, parent),
      m_library(kSoundfontLibraryId),
      m_settings(kFluidSynthSettingsIds[0]),
      m_soundfonts(kFluidSynthSoundfontsIds[0])
{
    auto* form = GetFormAs<Ui::CFluidSynthPlaybackSetupWidget>();
    QObject::connect(form->btnSoundfontLibrary, &QPushButton::clicked, this, [this] { OnSoundfontLibrary(); });
    // A press counts even on the entry already selected, which the user may
    // mean to choose.
    QObject::connect(form->listWidgetSoundfonts, &QListWidget::itemPressed, this,
                     [this] { m_userChoseSoundfont = true; });
    // This also catches selection by keyboard, which raises no press. The page's own selections
    // happen with m_selecting set and do not count as a choice.
    QObject::connect(form->listWidgetSoundfonts, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_selecting)
            m_userChoseSoundfont = true;
    });
}

CFluidSynthPlaybackSetupWidget::~CFluidSynthPlaybackSetupWidget() = default;

QListWidget* CFluidSynthPlaybackSetupWidget::GetSoundfontList()
{
    return GetFormAs<Ui::CFluidSynthPlaybackSetupWidget>()->listWidgetSoundfonts;
}

void CFluidSynthPlaybackSetupWidget::Load()
{
    LoadSynthSettings();
    // Filling the list can change its selection, and without the flag that would pass for the
    // user's choice.
    m_selecting = true;
    m_library.FillList(*GetSoundfontList());
    m_selecting = false;
    SelectDeviceSoundfont();
}

void CFluidSynthPlaybackSetupWidget::LoadSynthSettings()
{
    auto* form = GetFormAs<Ui::CFluidSynthPlaybackSetupWidget>();
    // A temporary settings object, asked for ranges, types and options and freed on return. The
    // values shown do not come from it but from m_settings.
    FluidSettingsPtr library(new_fluid_settings(), &delete_fluid_settings);
    fluid_settings_t* settings = library.get();

    SetFluidNumberRange(settings, "synth.gain", form->spinBoxSynthGain);
    SetFluidNumberRange(settings, "synth.chorus.depth", form->spinBoxChorusDepth);
    SetFluidNumberRange(settings, "synth.chorus.level", form->spinBoxChorusLevel);
    SetFluidNumberRange(settings, "synth.chorus.speed", form->spinBoxChorusSpeed);
    int minimum = 0;
    int maximum = 1;
    // With no settings object the query is skipped, and the voices field falls back to 0 to 1 like
    // the others.
    if (settings == nullptr || fluid_settings_getint_range(settings, "synth.chorus.nr", &minimum, &maximum) != FLUID_OK) {
        minimum = 0;
        maximum = 1;
    }
    form->spinBoxChorusVoices->setRange(minimum, maximum);

    form->spinBoxChorusDepth->setEnabled(IsKnownFluidSetting(settings, "synth.chorus.depth"));
    form->spinBoxChorusLevel->setEnabled(IsKnownFluidSetting(settings, "synth.chorus.level"));
    form->spinBoxChorusSpeed->setEnabled(IsKnownFluidSetting(settings, "synth.chorus.speed"));
    form->spinBoxChorusVoices->setEnabled(IsKnownFluidSetting(settings, "synth.chorus.nr"));

    // Load runs again for each device, so the old entries must go or they would pile up.
    form->comboBoxMidiBank->clear();
    for (const std::string& option : GetSettingOptions(settings, "synth.midi-bank-select"))
        form->comboBoxMidiBank->addItem(QString::fromStdString(option));

    // Values follow ranges and options on purpose: a spin box clamps to its current range, and a
    // combo box that is not editable can select only text already among its entries.
    m_settings.Load();
    const auto text = [this](const char* name) { return m_settings.Get(name).value_or(std::string()); };
    form->spinBoxSynthGain->setValue(SettingTextToDouble(text("synth.gain")));
    form->comboBoxMidiBank->setCurrentText(QString::fromStdString(text("synth.midi-bank-select")));
    form->checkChorusEnable->setChecked(SettingTextToInt(text("synth.chorus.active")) > 0);
    form->spinBoxChorusDepth->setValue(SettingTextToDouble(text("synth.chorus.depth")));
    form->spinBoxChorusLevel->setValue(SettingTextToDouble(text("synth.chorus.level")));
    form->spinBoxChorusSpeed->setValue(SettingTextToDouble(text("synth.chorus.speed")));
    form->spinBoxChorusVoices->setValue(SettingTextToInt(text("synth.chorus.nr")));
}

// Selects the entry whose path equals the device's stored one, or the first entry when there is no
// match. The path is kept in the item's user role and compared as exact text.
void CFluidSynthPlaybackSetupWidget::SelectDeviceSoundfont()
{
    m_soundfonts.Load();
    const QString path = m_soundfonts.GetPath(0).ToQString();
    QListWidget* list = GetSoundfontList();
    QListWidgetItem* chosen = nullptr;
    for (int row = 0; row < list->count() && chosen == nullptr; ++row) {
        if (list->item(row)->data(Qt::UserRole).toString() == path)
            chosen = list->item(row);
    }
    m_selecting = true;
    // What gets selected below is the page's doing, so an earlier choice by the user is forgotten
    // as well.
    m_userChoseSoundfont = false;
    list->clearSelection();
    if (chosen == nullptr && list->count() > 0)
        chosen = list->item(0);
    if (chosen != nullptr) {
        // The current item and the selected items are separate states in a list widget; Apply
        // reads the selected ones, so both are set.
        list->setCurrentItem(chosen);
        chosen->setSelected(true);
    }
    m_selecting = false;
}

// The synth settings are saved first and in every case; the early returns below affect the
// SoundFont alone.
void CFluidSynthPlaybackSetupWidget::Apply()
{
    auto* form = GetFormAs<Ui::CFluidSynthPlaybackSetupWidget>();
    m_settings.SetDouble("synth.gain", form->spinBoxSynthGain->value());
    m_settings.Set("synth.midi-bank-select", form->comboBoxMidiBank->currentText().toStdString());
    m_settings.SetInt("synth.chorus.active", form->checkChorusEnable->isChecked() ? 1 : 0);
    m_settings.SetDouble("synth.chorus.depth", form->spinBoxChorusDepth->value());
    m_settings.SetDouble("synth.chorus.level", form->spinBoxChorusLevel->value());
    m_settings.SetInt("synth.chorus.nr", form->spinBoxChorusVoices->value());
    m_settings.SetDouble("synth.chorus.speed", form->spinBoxChorusSpeed->value());
    m_settings.Save();

    // The entry the page selected itself, when the device's SoundFont is not
    // in the library, would silently replace that SoundFont: only a choice
    // of the user's is stored, or the stored one when it is listed.
    const QList<QListWidgetItem*> selected = GetSoundfontList()->selectedItems();
    if (selected.isEmpty())
        return;
    const QString path = selected.front()->data(Qt::UserRole).toString();
    if (!m_userChoseSoundfont && path != m_soundfonts.GetPath(0).ToQString())
        return;
    // Clearing first leaves the device with exactly one SoundFont, at index 0, where
    // SelectDeviceSoundfont looks for it.
    m_soundfonts.Clear();
    m_soundfonts.Add(path.toStdString());
    m_soundfonts.Save();
}

// Edits not yet applied are dropped: the managers are replaced and Load overwrites the controls. A
// caller that wants to keep them has to call Apply first.
void CFluidSynthPlaybackSetupWidget::SetDevice(UINT settingsId, UINT soundfontsId)
{
    m_settings = CFluidSynthSettingsManager(settingsId);
    m_soundfonts = CFluidSynthSoundfontsManager(soundfontsId);
    Load();
}

void CFluidSynthPlaybackSetupWidget::OnSoundfontLibrary()
{
    CFluidSynthSoundfontsLibraryDlg dialog;
    if (dialog.DoModal() != IDOK)
        return;
    // The list is rebuilt after OK and the selection returns to the device's stored SoundFont, so
    // a choice made on the page but not yet applied is lost.
    m_selecting = true;
    m_library.FillList(*GetSoundfontList());
    m_selecting = false;
    SelectDeviceSoundfont();
}

} // namespace ov
