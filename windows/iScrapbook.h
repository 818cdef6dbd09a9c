// What the album window asks of a family's photo album (the album side
// implements it): its pages, the current one's picture and description,
// deleting a page and writing the album back.
#pragma once

#include <cstdint>
#include <string>

class cGZBuffer;

namespace windows {

class iScrapbook {
public:
    virtual int32_t GetPageCount() const = 0;
    virtual int32_t GetCurrentPage() const = 0;
    // Clamped to the pages there are.
    virtual void SetCurrentPage(int32_t index) = 0;
    virtual void SetPageDescription(const char* text) = 0;
    // Null without pages or when the picture cannot be read.
    virtual cGZBuffer* GetCurrentPicture() = 0;
    virtual const std::string* GetCurrentDescription() = 0;
    virtual void DeleteCurrentPage() = 0;
    // True when every page was written.
    virtual bool SaveAll() = 0;

protected:
    virtual ~iScrapbook() = default;
};

}  // namespace windows
