// In-memory data sources: the bytes of a resource, with an (empty) path hint for decoders.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace cinder {

class DataSource {
  public:
    virtual ~DataSource() = default;
    virtual const void* getData() const = 0;
    virtual std::size_t getDataSize() const = 0;
    // The file name the data came from, if any; decoders take an extension from it.
    const std::string& getFilePathHint() const { return mFilePathHint; }

  protected:
    std::string mFilePathHint;
};
using DataSourceRef = std::shared_ptr<DataSource>;

// Refers to bytes that live as long as the process (resources compiled into the executable).
class DataSourceBuffer : public DataSource {
  public:
    static std::shared_ptr<DataSourceBuffer> create(const void* data, std::size_t size);
    DataSourceBuffer(const void* data, std::size_t size) : mData(data), mSize(size) {}
    const void* getData() const override { return mData; }
    std::size_t getDataSize() const override { return mSize; }

  private:
    const void* mData;
    std::size_t mSize;
};
using DataSourceBufferRef = std::shared_ptr<DataSourceBuffer>;

inline std::shared_ptr<DataSourceBuffer> DataSourceBuffer::create(const void* data, std::size_t size) {
    return std::make_shared<DataSourceBuffer>(data, size);
}

} // namespace cinder
