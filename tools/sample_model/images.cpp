/*
 * Draws the sample model's pictures into RGB Images and encodes them as BMP or PNG bytes. Set and
 * Get convert between float colours and 8-bit channels in a row-major buffer with rows from the
 * top, and both encoders read that buffer directly. EmblemImage paints a disc and letter pixel by
 * pixel. FrontView fills a sky gradient, places each frame's triangles with the preview-pose
 * matrices, projects them orthographically and rasterises them with a depth buffer and one flat
 * shade per triangle. The PNG writer uses only stored deflate blocks, so its bytes follow from the
 * pixels without any compression.
 */
#include "images.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace zqx::sample {

namespace {

// Little-endian, low byte first: 0x1234 gives 0x34 then 0x12. BMP fields and the deflate LEN and
// NLEN fields both need this order.
void Put16(std::string& out, unsigned v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>((v >> 8) & 0xff);
}

void Put32(std::string& out, std::uint32_t v) {
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}

// Big-endian, high byte first, as PNG chunk lengths, CRCs, the header fields and the zlib Adler-32
// need.
void PutBig32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>((v >> shift) & 0xff);
    }
}

std::uint32_t Crc32(const std::string& bytes) {
    std::uint32_t crc = 0xffffffffu;
    for (char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int k = 0; k < 8; ++k) {
            // Bitwise CRC-32 over the reflected polynomial. 0u - (crc & 1) is all ones when the
            // low bit is set and zero otherwise, so the polynomial is XORed in only then, without
            // a branch.
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

void PngChunk(std::string& out, const char* type, const std::string& data) {
    // The length counts only the data, while the CRC covers the type and the data but not the
    // length.
    PutBig32(out, static_cast<std::uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    out += body;
    PutBig32(out, Crc32(body));
}

std::uint8_t Channel(float v) {
    // Clamping first makes lit colours plus emissive above 1 saturate at 255. For example, 0.5
    // gives lround(127.5) = 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

void Image::Set(int x, int y, glm::vec3 colour) {
    // Pixel (x, y) starts at byte (y * width + x) * 3. x and y must lie inside the image.
    const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
    rgb[at] = Channel(colour.r);
    rgb[at + 1] = Channel(colour.g);
    rgb[at + 2] = Channel(colour.b);
}

glm::vec3 Image::Get(int x, int y) const {
    const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
    // Reads back the rounded 8-bit value, not the float colour that was given to Set.
    return glm::vec3(rgb[at], rgb[at + 1], rgb[at + 2]) / 255.0f;
}

std::string BmpBytes(const Image& image) {
    // BMP rows are padded to a multiple of 4 bytes. Width 5 gives 15 bytes, padded to 16, while
    // width 200 gives 600, which needs no padding.
    const int rowBytes = (image.width * 3 + 3) / 4 * 4;
    const std::uint32_t pixelBytes = static_cast<std::uint32_t>(rowBytes * image.height);
    std::string out = "BM";
    // 54 is the 14-byte file header plus the 40-byte info header, so the pixels start right after
    // them.
    Put32(out, 54 + pixelBytes);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(image.width));
    Put32(out, static_cast<std::uint32_t>(image.height));  // positive: rows from the bottom
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);  // no compression
    Put32(out, pixelBytes);
    Put32(out, 2835);  // 72 dpi
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    // The positive height means the file stores the bottom row first, so the rows are written in
    // reverse. Each pixel goes out in B, G, R order.
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * image.width + x) * 3;
            out += static_cast<char>(image.rgb[at + 2]);
            out += static_cast<char>(image.rgb[at + 1]);
            out += static_cast<char>(image.rgb[at]);
        }
        out.append(static_cast<std::size_t>(rowBytes - image.width * 3), '\0');
    }
    return out;
}

std::string PngBytes(const Image& image) {
    std::string raw;
    for (int y = 0; y < image.height; ++y) {
        // PNG puts a filter-type byte before each scanline. A 64x64 image gives 64 * (1 + 192) =
        // 12352 raw bytes.
        raw += '\0';  // no filter
        const auto* row = image.rgb.data() + static_cast<std::size_t>(y) * image.width * 3;
        raw.append(reinterpret_cast<const char*>(row), static_cast<std::size_t>(image.width) * 3);
    }
    std::string zlib = "\x78\x01";
    // Stored blocks hold at most 65535 bytes each. The at == 0 test still emits one (empty, final)
    // block when raw is empty. For example, 90150 raw bytes give a block of 65535 and then a final
    // block of 24615.
    for (std::size_t at = 0; at < raw.size() || at == 0; at += 65535) {
        const std::size_t length = std::min<std::size_t>(65535, raw.size() - at);
        // The first block byte is 1 only on the last block. It is followed by LEN and by NLEN, the
        // ones' complement of LEN.
        zlib += static_cast<char>(at + length >= raw.size() ? 1 : 0);
        Put16(zlib, static_cast<unsigned>(length));
        Put16(zlib, static_cast<unsigned>(~length & 0xffff));
        zlib.append(raw, at, length);
    }
    // Adler-32 over the uncompressed bytes, appended with b in the high half, as the zlib trailer
    // requires.
    std::uint32_t a = 1, b = 0;
    for (char c : raw) {
        a = (a + static_cast<unsigned char>(c)) % 65521;
        b = (b + a) % 65521;
    }
    PutBig32(zlib, (b << 16) | a);

    std::string header;
    PutBig32(header, static_cast<std::uint32_t>(image.width));
    PutBig32(header, static_cast<std::uint32_t>(image.height));
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no interlace
    std::string out = "\x89PNG\r\n\x1a\n";
    PngChunk(out, "IHDR", header);
    PngChunk(out, "IDAT", zlib);
    PngChunk(out, "IEND", "");
    return out;
}

Image EmblemImage() {
    constexpr int kSide = 64;
    Image image(kSide, kSide);
    const glm::vec3 navy(0.10f, 0.16f, 0.38f), orange(0.95f, 0.52f, 0.10f), white(0.97f);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // Pixel centres map to -1..1. For example, x = 0 gives 0.5 / 64 * 2 - 1 ≈ -0.984. py
            // grows downwards because rows run from the top.
            const float px = (static_cast<float>(x) + 0.5f) / kSide * 2.0f - 1.0f;  // -1..1
            const float py = (static_cast<float>(y) + 0.5f) / kSide * 2.0f - 1.0f;  // down
            const float r = std::sqrt(px * px + py * py);
            glm::vec3 c = navy;
            // The inner white disc ends at r 0.78, the orange ring ends at r 0.92, and navy lies
            // outside it.
            if (r < 0.92f) {
                c = r > 0.78f ? orange : white;
            }
            // The letter: top and bottom bars joined by a diagonal from top right to
            // bottom left.
            const bool bar = std::fabs(px) < 0.42f &&
                             (std::fabs(py + 0.38f) < 0.09f || std::fabs(py - 0.38f) < 0.09f);
            // px + py near zero is the line px = -py. With py pointing down, that line runs from
            // top right to bottom left.
            const bool diagonal = std::fabs(py) < 0.38f && std::fabs(px + py) < 0.13f;
            // The letter is painted only inside the white disc, so it never covers the ring.
            if (r < 0.78f && (bar || diagonal)) {
                c = navy;
            }
            image.Set(x, y, c);
        }
    }
    return image;
}

Image FrontView(const RobotModel& model, int width, int height, const Image& texture) {
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        // t runs from 0 on the top row to 1 on the bottom row, blending from the lighter sky
        // colour to the darker one.
        const float t = static_cast<float>(y) / static_cast<float>(height - 1);
        const glm::vec3 sky =
            glm::mix(glm::vec3(0.80f, 0.86f, 0.93f), glm::vec3(0.58f, 0.66f, 0.78f), t);
        for (int x = 0; x < width; ++x) {
            image.Set(x, y, sky);
        }
    }

    const std::vector<glm::mat4> place = model.FrameMatrices(model.PreviewAngles());
    // Fit the rest-pose bounds with a margin; the viewer looks along +Z, so -X is on the left.
    const std::array<glm::vec3, 2> bounds = RestBounds(model);
    // The rest-pose height spans 86% of the image, leaving about 7% above and below. midY is
    // placed at the image centre.
    const float scale = static_cast<float>(height) * 0.86f / (bounds[1].y - bounds[0].y);
    const glm::vec2 centre(static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f);
    const float midY = (bounds[0].y + bounds[1].y) * 0.5f;
    const glm::vec3 light = glm::normalize(glm::vec3(-0.35f, 0.45f, -1.0f));  // towards the light

    // Every pixel starts infinitely far away, and a smaller z replaces a larger one.
    std::vector<float> depth(static_cast<std::size_t>(width * height),
                             std::numeric_limits<float>::max());
    for (std::size_t f = 0; f < model.frames.size(); ++f) {
        const Mesh& mesh = model.frames[f].mesh;
        // The upper 3x3 of the placement turns normals without moving them.
        const glm::mat3 turn(place[f]);
        for (const Triangle& tri : mesh.triangles) {
            const Material& mat = model.materials[static_cast<std::size_t>(tri.material)];
            std::array<glm::vec3, 3> s;  // screen x, y and depth
            std::array<glm::vec2, 3> uv;
            glm::vec3 normal(0.0f);
            for (int k = 0; k < 3; ++k) {
                const Vertex& v = mesh.vertices[tri.index[static_cast<std::size_t>(k)]];
                const glm::vec3 p = glm::vec3(place[f] * glm::vec4(v.position, 1.0f));
                // Screen y is flipped because image rows go down while model y goes up.
                s[static_cast<std::size_t>(k)] = {centre.x + p.x * scale,
                                                  centre.y - (p.y - midY) * scale, p.z};
                uv[static_cast<std::size_t>(k)] = v.uv;
                normal += turn * v.normal;
            }
            // The three turned vertex normals are summed and normalised into one flat normal for
            // the triangle.
            normal = glm::normalize(normal);
            // 0.35 ambient plus 0.65 diffuse, so faces turned away from the light still get 0.35.
            const float lit = 0.35f + 0.65f * std::max(0.0f, glm::dot(normal, light));
            // Twice the signed screen area. Near-zero triangles are skipped, which also keeps the
            // divisions below finite.
            const float area =
                (s[1].x - s[0].x) * (s[2].y - s[0].y) - (s[2].x - s[0].x) * (s[1].y - s[0].y);
            if (std::fabs(area) < 1e-6f) {
                continue;
            }
            // The triangle's bounding box is clamped to the image, so triangles partly off-screen
            // still draw their visible part.
            const int x0 =
                std::max(0, static_cast<int>(std::floor(std::min({s[0].x, s[1].x, s[2].x}))));
            const int x1 = std::min(
                width - 1, static_cast<int>(std::ceil(std::max({s[0].x, s[1].x, s[2].x}))));
            const int y0 =
                std::max(0, static_cast<int>(std::floor(std::min({s[0].y, s[1].y, s[2].y}))));
            const int y1 = std::min(
                height - 1, static_cast<int>(std::ceil(std::max({s[0].y, s[1].y, s[2].y}))));
            for (int y = y0; y <= y1; ++y) {
                for (int x = x0; x <= x1; ++x) {
                    const float px = static_cast<float>(x) + 0.5f,
                                py = static_cast<float>(y) + 0.5f;
                    // Edge functions divided by the signed area give barycentric weights. The sign
                    // cancels, so either winding works, and the pixel centre is inside when all
                    // three weights are non-negative.
                    const float w0 =
                        ((s[1].x - px) * (s[2].y - py) - (s[2].x - px) * (s[1].y - py)) / area;
                    const float w1 =
                        ((s[2].x - px) * (s[0].y - py) - (s[0].x - px) * (s[2].y - py)) / area;
                    const float w2 = 1.0f - w0 - w1;
                    if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) {
                        continue;
                    }
                    // Linear depth interpolation is exact here because the projection is
                    // orthographic.
                    const float z = w0 * s[0].z + w1 * s[1].z + w2 * s[2].z;
                    float& nearest = depth[static_cast<std::size_t>(y * width + x)];
                    if (z >= nearest) {
                        continue;
                    }
                    nearest = z;
                    glm::vec3 colour = glm::vec3(mat.diffuse);
                    if (!mat.texture.empty()) {
                        // Nearest-texel lookup. UVs outside 0..1 are clamped to the edge texels.
                        const glm::vec2 t = w0 * uv[0] + w1 * uv[1] + w2 * uv[2];
                        const int tx =
                            std::clamp(static_cast<int>(t.x * texture.width), 0, texture.width - 1);
                        const int ty = std::clamp(static_cast<int>(t.y * texture.height), 0,
                                                  texture.height - 1);
                        colour *= texture.Get(tx, ty);
                    }
                    // Emissive is added after the shading. Channel clamps any sum above 1.
                    image.Set(x, y, colour * lit + mat.emissive);
                }
            }
        }
    }
    return image;
}

}  // namespace zqx::sample
