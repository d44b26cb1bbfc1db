// A file's bytes as spans straight from mapped views of it (any size, read
// as it is walked): the file Compare sets beside the document.
#pragma once

#include <memory>

#include "base/Spans.h"
#include "document/FileSource.h"

class CFileSpans : public CSpanReader {
public:
    explicit CFileSpans(std::shared_ptr<CMappedFileSource> source) : file(std::move(source)) {}
    uint64_t size() const override { return file ? file->size() : 0; }

protected:
    bool visitSpans(uint64_t first, uint64_t last, SpanVisit visit, void* context) const override {
        return file->visit(first, last - first, visit, context);
    }

private:
    std::shared_ptr<CMappedFileSource> file;
};
