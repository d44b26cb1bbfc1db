// A file's bytes as spans straight from mapped views of it (any size, read
// as it is walked): the file Compare sets beside the document.
#pragma once

#include <memory>
#include <string>

#include "base/Spans.h"
#include "document/FileSource.h"

class CFileSpans : public CSpanReader {
public:
    explicit CFileSpans(std::shared_ptr<CMappedFileSource> source) : file(std::move(source)) {}
    // The file of that name (UTF-8, opened by its wide name at any length,
    // shared with readers and writers); nullptr when it cannot be opened.
    static std::unique_ptr<CFileSpans> open(const std::string& name) {
        auto source = CMappedFileSource::open(name.c_str(), FILE_SHARE_READ | FILE_SHARE_WRITE);
        return source ? std::make_unique<CFileSpans>(std::move(source)) : nullptr;
    }
    uint64_t size() const override { return file ? file->size() : 0; }

protected:
    bool visitSpans(uint64_t first, uint64_t last, SpanVisit visit, void* context) const override {
        return file->visit(first, last - first, visit, context);
    }

private:
    std::shared_ptr<CMappedFileSource> file;
};
