// SPDX-License-Identifier: MIT
// Packs square PNG images into one Windows icon file, each stored as PNG,
// which Windows reads from Vista on: makeico <output.ico> <png>...
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Image
{
    std::vector<unsigned char> bytes;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

std::uint32_t bigEndian32(const std::vector<unsigned char> &bytes, std::size_t at)
{
    return std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16
           | std::uint32_t(bytes[at + 2]) << 8 | std::uint32_t(bytes[at + 3]);
}

// The size comes from the PNG's header chunk, which always comes first.
bool readPng(const std::string &path, Image &image)
{
    std::ifstream in(path, std::ios::binary);
    image.bytes.assign(std::istreambuf_iterator<char>(in), {});
    static const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (image.bytes.size() < 24 || !std::equal(std::begin(signature), std::end(signature), image.bytes.begin()))
        return false;
    image.width = bigEndian32(image.bytes, 16);
    image.height = bigEndian32(image.bytes, 20);
    return image.width >= 1 && image.width <= 256 && image.height >= 1 && image.height <= 256;
}

void put16(std::ofstream &out, std::uint32_t value)
{
    out.put(char(value & 0xff)).put(char(value >> 8 & 0xff));
}

void put32(std::ofstream &out, std::uint32_t value)
{
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}

// Header, one directory entry per image, then the images themselves.
bool writeIcon(const std::string &path, const std::vector<Image> &images)
{
    std::ofstream out(path, std::ios::binary);
    put16(out, 0);
    put16(out, 1);
    put16(out, std::uint32_t(images.size()));
    std::uint32_t offset = 6 + 16 * std::uint32_t(images.size());
    for (const Image &image : images) {
        // 256 pixels are written as 0: the field is one byte.
        out.put(char(image.width & 0xff)).put(char(image.height & 0xff));
        out.put(0).put(0);
        put16(out, 1);
        put16(out, 32);
        put32(out, std::uint32_t(image.bytes.size()));
        put32(out, offset);
        offset += std::uint32_t(image.bytes.size());
    }
    for (const Image &image : images)
        out.write(reinterpret_cast<const char *>(image.bytes.data()), std::streamsize(image.bytes.size()));
    return bool(out);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: makeico <output.ico> <png>...\n");
        return 2;
    }
    std::vector<Image> images(std::size_t(argc - 2));
    for (int i = 2; i < argc; ++i) {
        if (!readPng(argv[i], images[std::size_t(i - 2)])) {
            std::fprintf(stderr, "makeico: %s is not a PNG of at most 256 x 256\n", argv[i]);
            return 1;
        }
    }
    if (!writeIcon(argv[1], images)) {
        std::fprintf(stderr, "makeico: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
