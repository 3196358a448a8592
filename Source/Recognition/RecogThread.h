#pragma once

// CRecogThread: one worker of a recognition job. It owns a page recogniser
// for the whole run and loops: a page from the job, a page builder for it,
// the page recognised with the job's lock released, then the page counted
// and its images freed, or a rotated retry, or the failed page dropped and
// the user asked whether to go on. CRecogWorkerState is the worker's page
// state, shared with its recogniser.

#include "Recognition/RecogPage.h"

#include <memory>
#include <thread>

struct Pix;

namespace ov {

class CPageRecognizer;
class CRecognitionJob;
class CScore;
class CScoreBuilder;
struct ImageRecord;

struct CRecogWorkerState {
    ImageRecord* page = nullptr;
    ImageRecord* grey = nullptr;
    Pix* ocrPicture = nullptr;
    CScore* score = nullptr;
    CScoreBuilder* builder = nullptr;
    bool result = false;
    std::unique_ptr<CPageRecognizer> recognizer;
    CRecognitionJob* job = nullptr;
    int index = 0;
};

class CRecogThread {
public:
    CRecogThread(CRecognitionJob& job, int index);
    // Waits for the thread to end.
    ~CRecogThread();
    CRecogThread(const CRecogThread&) = delete;
    CRecogThread& operator=(const CRecogThread&) = delete;

    void Start();
    void Join();
    // The body: the page loop, its result stored.
    void Run();
    // The page loop; true when the pages ran out (failed pages the user
    // let pass included), false when the run was stopped.
    bool RecognizePages();
    bool GetResult() const { return m_state.result; }
    CRecogWorkerState& GetState() { return m_state; }

private:
    CRecogWorkerState m_state;
    CRecogPage m_record;
    std::thread m_thread;
};

// "name, p. n" of a page: the file name after its last "/".
CString PageProgressText(const CString& fileName, int pageNumber);

} // namespace ov
