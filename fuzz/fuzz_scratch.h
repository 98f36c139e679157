// Shared set-up of the fuzz targets.
//
//   extern "C" int LLVMFuzzerInitialize(int*, char***) {
//       quanvex::fuzz::EnterScratchDirectory();   // files land in a fresh temporary directory
//       return 0;
//   }
//
// The construction leaves its scratch files in the working directory, so a
// target that builds crystals works in a directory of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace quanvex::fuzz {

void EnterScratchDirectory();

// Reads the input as a sequence of choices, then hands out the rest as text.
class InputReader {
public:
    InputReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t Byte() { return used_ < size_ ? data_[used_++] : 0; }
    std::string Rest() const
    {
        return std::string(reinterpret_cast<const char*>(data_) + used_, size_ - used_);
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t used_ = 0;
};

} // namespace quanvex::fuzz
