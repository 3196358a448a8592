#pragma once

// The base of the library's tasks (the vertical run scanner and the text
// symbol recogniser): the image a task reads and an untyped context pointer
// for the task's owner, which no task reads.

#include "Recognition/networks/TarvixImage.h"

#include <memory>
#include <utility>

namespace ov::tarvix {

class RecogTask {
public:
    virtual ~RecogTask() = default;
    RecogTask(const RecogTask&) = delete;
    RecogTask& operator=(const RecogTask&) = delete;

    virtual bool Run() = 0;
    virtual void SetContext(void* context) { m_context = context; }
    virtual void* GetContext() const { return m_context; }

protected:
    explicit RecogTask(std::shared_ptr<Image> image, void* context = nullptr)
        : m_image(std::move(image)), m_context(context)
    {
    }

    std::shared_ptr<Image> m_image;

private:
    void* m_context;
};

} // namespace ov::tarvix
