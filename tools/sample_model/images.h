#pragma once

// Pictures of the sample model: the chest emblem texture and the front view shown when the
// model is chosen, and the two file formats they are stored in.

#include <cstdint>
#include <string>
#include <vector>

#include "robot_model.h"

namespace zqx::sample {

// 8-bit RGB pixels, rows from the top.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    Image(int w, int h) : width(w), height(h), rgb(static_cast<std::size_t>(w * h * 3), 0) {}
    void Set(int x, int y, glm::vec3 colour);
    glm::vec3 Get(int x, int y) const;
};

// A 24-bit uncompressed BMP file.
std::string BmpBytes(const Image& image);
// A PNG file (8-bit RGB, stored deflate blocks).
std::string PngBytes(const Image& image);

// The chest emblem: a ringed disc with a letter Z.
Image EmblemImage();

// A front view of the model in its preview pose, drawn orthographically with flat shading;
// `texture` is drawn on the textured material.
Image FrontView(const RobotModel& model, int width, int height, const Image& texture);

}  // namespace zqx::sample
