#include "model_files.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <sstream>

namespace zqx::sample {

const char* const kServoNames[20] = {"Head",
                                     "Waist",
                                     "R Shoulder Pitch",
                                     "R Shoulder Roll",
                                     "R Elbow",
                                     "L Shoulder Pitch",
                                     "L Shoulder Roll",
                                     "L Elbow",
                                     "R Hip Yaw",
                                     "R Hip Roll",
                                     "R Hip Pitch",
                                     "R Knee",
                                     "R Ankle Pitch",
                                     "R Ankle Roll",
                                     "L Hip Yaw",
                                     "L Hip Roll",
                                     "L Hip Pitch",
                                     "L Knee",
                                     "L Ankle Pitch",
                                     "L Ankle Roll"};

std::string Fixed(float value) {
    if (std::fabs(value) < 0.0000005f) {
        value = 0.0f;
    }
    char text[48];
    std::snprintf(text, sizeof text, "%.6f", static_cast<double>(value));
    return text;
}

namespace {

std::string Indent(int depth) {
    return std::string(static_cast<std::size_t>(depth), ' ');
}

// A list of `count` items, each made by `item(i)`, separated by ",\n" and ended with ";\n"
// (the "a;b;c;," element and ";;" list end of the text format).
template <typename Item>
void WriteList(std::ostringstream& out, int depth, std::size_t count, Item item) {
    for (std::size_t i = 0; i < count; ++i) {
        out << Indent(depth) << item(i) << (i + 1 < count ? ",\n" : ";\n");
    }
}

std::string Vector3(glm::vec3 v) {
    return Fixed(v.x) + ";" + Fixed(v.y) + ";" + Fixed(v.z) + ";";
}

void WriteMaterial(std::ostringstream& out, int depth, const Material& m) {
    const std::string in = Indent(depth);
    out << in << "Material " << m.name << " {\n";
    out << in << " " << Fixed(m.diffuse.r) << ";" << Fixed(m.diffuse.g) << ";" << Fixed(m.diffuse.b)
        << ";" << Fixed(m.diffuse.a) << ";;\n";
    out << in << " " << Fixed(m.power) << ";\n";
    out << in << " " << Vector3(m.specular) << ";\n";
    out << in << " " << Vector3(m.emissive) << ";\n";
    if (!m.texture.empty()) {
        out << in << " TextureFilename {\n" << in << "  \"" << m.texture << "\";\n" << in << " }\n";
    }
    out << in << "}\n";
}

void WriteMesh(std::ostringstream& out, int depth, const RobotModel& model, const Mesh& mesh) {
    const std::string in = Indent(depth);
    const auto& v = mesh.vertices;
    const auto& t = mesh.triangles;
    auto face = [&](std::size_t i) {
        return "3;" + std::to_string(t[i].index[0]) + "," + std::to_string(t[i].index[1]) + "," +
               std::to_string(t[i].index[2]) + ";";
    };
    out << in << "Mesh " << mesh.name << " {\n";
    out << in << " " << v.size() << ";\n";
    WriteList(out, depth + 1, v.size(), [&](std::size_t i) { return Vector3(v[i].position); });
    out << in << " " << t.size() << ";\n";
    WriteList(out, depth + 1, t.size(), face);

    out << in << " MeshNormals {\n" << in << "  " << v.size() << ";\n";
    WriteList(out, depth + 2, v.size(), [&](std::size_t i) { return Vector3(v[i].normal); });
    out << in << "  " << t.size() << ";\n";
    WriteList(out, depth + 2, t.size(), face);
    out << in << " }\n";

    if (mesh.textured) {
        out << in << " MeshTextureCoords {\n" << in << "  " << v.size() << ";\n";
        WriteList(out, depth + 2, v.size(),
                  [&](std::size_t i) { return Fixed(v[i].uv.x) + ";" + Fixed(v[i].uv.y) + ";"; });
        out << in << " }\n";
    }

    const std::vector<int> used = mesh.MaterialsUsed();
    out << in << " MeshMaterialList {\n";
    out << in << "  " << used.size() << ";\n" << in << "  " << t.size() << ";\n";
    WriteList(out, depth + 2, t.size(), [&](std::size_t i) {
        for (std::size_t k = 0; k < used.size(); ++k) {
            if (used[k] == t[i].material) {
                return std::to_string(k);
            }
        }
        return std::string("0");
    });
    for (int m : used) {
        WriteMaterial(out, depth + 2, model.materials[static_cast<std::size_t>(m)]);
    }
    out << in << " }\n";
    out << in << "}\n";
}

void WriteFrame(std::ostringstream& out, int depth, const RobotModel& model, int index) {
    const Frame& f = model.frames[static_cast<std::size_t>(index)];
    const std::string in = Indent(depth);
    out << in << "Frame " << f.name << " {\n";
    // Row-vector layout: the joint's offset is the last row.
    out << in << " FrameTransformMatrix {\n";
    out << in << "  1.000000,0.000000,0.000000,0.000000,\n";
    out << in << "  0.000000,1.000000,0.000000,0.000000,\n";
    out << in << "  0.000000,0.000000,1.000000,0.000000,\n";
    out << in << "  " << Fixed(f.offset.x) << "," << Fixed(f.offset.y) << "," << Fixed(f.offset.z)
        << ",1.000000;;\n";
    out << in << " }\n";
    if (!f.mesh.Empty()) {
        WriteMesh(out, depth + 1, model, f.mesh);
    }
    for (int child : f.children) {
        WriteFrame(out, depth + 1, model, child);
    }
    out << in << "}\n";
}

// --- glTF ------------------------------------------------------------------------------------

std::string Base64(const std::string& bytes) {
    static const char* const digits =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned n = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                           static_cast<unsigned char>(bytes[i + 2]);
        out += digits[(n >> 18) & 63];
        out += digits[(n >> 12) & 63];
        out += digits[(n >> 6) & 63];
        out += digits[n & 63];
    }
    if (i < bytes.size()) {
        unsigned n = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) {
            n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        }
        out += digits[(n >> 18) & 63];
        out += digits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? digits[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Little-endian binary buffer with 4-byte aligned views.
class GltfBuffer {
public:
    struct View {
        std::size_t offset = 0, length = 0;
        int target = 0;
    };

    template <typename T>
    int Add(const std::vector<T>& values, int target) {
        while (m_bytes.size() % 4 != 0) {
            m_bytes.push_back('\0');
        }
        View view{m_bytes.size(), values.size() * sizeof(T), target};
        for (const T& value : values) {
            char raw[sizeof(T)];
            std::memcpy(raw, &value, sizeof(T));
            m_bytes.append(raw, sizeof(T));
        }
        m_views.push_back(view);
        return static_cast<int>(m_views.size()) - 1;
    }

    const std::string& Bytes() const { return m_bytes; }
    const std::vector<View>& Views() const { return m_views; }

private:
    std::string m_bytes;
    std::vector<View> m_views;
};

std::string JsonVec(std::initializer_list<float> values) {
    std::string out = "[";
    for (float v : values) {
        out += (out.size() > 1 ? ", " : "") + Fixed(v);
    }
    return out + "]";
}

}  // namespace

std::string ModelFileText(const RobotModel& model) {
    std::ostringstream out;
    out << "xof 0303txt 0032\n";
    out << "// ZQX70 sample humanoid. Generated by zqx_sample_model: do not edit.\n";
    out << "// Left-handed, +Y up, the robot faces -Z; each frame sits at its joint.\n\n";
    WriteFrame(out, 0, model, 0);
    return out.str();
}

std::string GltfText(const RobotModel& model, const std::string& textureFile) {
    GltfBuffer buffer;
    std::ostringstream accessors, meshes;
    int accessorCount = 0;
    int meshCount = 0;
    std::vector<int> meshOfFrame(model.frames.size(), -1);
    auto accessor = [&](int view, int componentType, std::size_t count, const char* type,
                        const std::string& extra) {
        accessors << (accessorCount > 0 ? ",\n" : "") << "    {\"bufferView\": " << view
                  << ", \"componentType\": " << componentType << ", \"count\": " << count
                  << ", \"type\": \"" << type << "\"" << extra << "}";
        return accessorCount++;
    };

    for (std::size_t f = 0; f < model.frames.size(); ++f) {
        const Mesh& mesh = model.frames[f].mesh;
        if (mesh.Empty()) {
            continue;
        }
        std::vector<float> positions, normals, uvs;
        glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
        for (const Vertex& v : mesh.vertices) {
            const glm::vec3 p(v.position.x, v.position.y, -v.position.z);
            positions.insert(positions.end(), {p.x, p.y, p.z});
            normals.insert(normals.end(), {v.normal.x, v.normal.y, -v.normal.z});
            uvs.insert(uvs.end(), {v.uv.x, v.uv.y});
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        const int position =
            accessor(buffer.Add(positions, 34962), 5126, mesh.vertices.size(), "VEC3",
                     ", \"min\": " + JsonVec({lo.x, lo.y, lo.z}) +
                         ", \"max\": " + JsonVec({hi.x, hi.y, hi.z}));
        const int normal =
            accessor(buffer.Add(normals, 34962), 5126, mesh.vertices.size(), "VEC3", "");
        const int uv =
            mesh.textured ? accessor(buffer.Add(uvs, 34962), 5126, mesh.vertices.size(), "VEC2", "")
                          : -1;
        std::ostringstream primitives;
        for (int m : mesh.MaterialsUsed()) {
            std::vector<std::uint16_t> indices;
            for (const Triangle& t : mesh.triangles) {
                if (t.material == m) {
                    // Mirroring Z turns the winding: counter-clockwise seen from the front.
                    indices.insert(indices.end(), {t.index[0], t.index[2], t.index[1]});
                }
            }
            const int index = accessor(buffer.Add(indices, 34963), 5123,
                                       static_cast<std::size_t>(indices.size()), "SCALAR", "");
            primitives << (primitives.tellp() > 0 ? ", " : "")
                       << "{\"attributes\": {\"POSITION\": " << position
                       << ", \"NORMAL\": " << normal;
            if (uv >= 0) {
                primitives << ", \"TEXCOORD_0\": " << uv;
            }
            primitives << "}, \"indices\": " << index << ", \"material\": " << m << "}";
        }
        meshes << (meshCount > 0 ? ",\n" : "") << "    {\"name\": \"" << mesh.name
               << "\", \"primitives\": [" << primitives.str() << "]}";
        meshOfFrame[f] = meshCount++;
    }

    std::ostringstream out;
    out << "{\n  \"asset\": {\"version\": \"2.0\", \"generator\": \"zqx_sample_model\"},\n";
    out << "  \"scene\": 0,\n  \"scenes\": [{\"name\": \"ZQX70 Sample Humanoid\", \"nodes\": "
           "[0]}],\n";
    out << "  \"nodes\": [\n";
    for (std::size_t f = 0; f < model.frames.size(); ++f) {
        const Frame& frame = model.frames[f];
        out << "    {\"name\": \"" << frame.name << "\"";
        if (frame.offset != glm::vec3(0.0f)) {
            out << ", \"translation\": "
                << JsonVec({frame.offset.x, frame.offset.y, -frame.offset.z});
        }
        if (meshOfFrame[f] >= 0) {
            out << ", \"mesh\": " << meshOfFrame[f];
        }
        if (!frame.children.empty()) {
            out << ", \"children\": [";
            for (std::size_t c = 0; c < frame.children.size(); ++c) {
                out << (c > 0 ? ", " : "") << frame.children[c];
            }
            out << "]";
        }
        out << "}" << (f + 1 < model.frames.size() ? ",\n" : "\n");
    }
    out << "  ],\n  \"meshes\": [\n" << meshes.str() << "\n  ],\n";
    out << "  \"materials\": [\n";
    for (std::size_t m = 0; m < model.materials.size(); ++m) {
        const Material& mat = model.materials[m];
        out << "    {\"name\": \"" << mat.name
            << "\", \"pbrMetallicRoughness\": {\"baseColorFactor\": "
            << JsonVec({mat.diffuse.r, mat.diffuse.g, mat.diffuse.b, mat.diffuse.a});
        if (!mat.texture.empty()) {
            out << ", \"baseColorTexture\": {\"index\": 0}";
        }
        out << ", \"metallicFactor\": 0.000000, \"roughnessFactor\": "
            << Fixed(mat.power > 0.0f ? 1.0f - std::min(mat.power, 40.0f) / 50.0f : 1.0f) << "}";
        if (mat.emissive != glm::vec3(0.0f)) {
            out << ", \"emissiveFactor\": "
                << JsonVec({mat.emissive.r, mat.emissive.g, mat.emissive.b});
        }
        out << "}" << (m + 1 < model.materials.size() ? ",\n" : "\n");
    }
    out << "  ],\n";
    out << "  \"textures\": [{\"sampler\": 0, \"source\": 0}],\n";
    out << "  \"samplers\": [{\"magFilter\": 9729, \"minFilter\": 9729}],\n";
    out << "  \"images\": [{\"uri\": \"" << textureFile << "\"}],\n";
    out << "  \"accessors\": [\n" << accessors.str() << "\n  ],\n";
    out << "  \"bufferViews\": [\n";
    const auto& views = buffer.Views();
    for (std::size_t i = 0; i < views.size(); ++i) {
        out << "    {\"buffer\": 0, \"byteOffset\": " << views[i].offset
            << ", \"byteLength\": " << views[i].length << ", \"target\": " << views[i].target << "}"
            << (i + 1 < views.size() ? ",\n" : "\n");
    }
    out << "  ],\n";
    out << "  \"buffers\": [{\"byteLength\": " << buffer.Bytes().size()
        << ", \"uri\": \"data:application/octet-stream;base64," << Base64(buffer.Bytes())
        << "\"}]\n}\n";
    return out.str();
}

std::string MeshNameText(const RobotModel& model) {
    std::ostringstream out;
    // The kind "MNAM" after the four-character magic, like the header of the data files.
    out << "ZQX7MNAMTX0001\n";
    out << model.records.size() << "\n";
    out << "// ZQX70 sample humanoid. Generated by zqx_sample_model: do not edit.\n";
    out << "// number,axis,part name,frame name,servo id,link id,link offset,link ratio,"
           "initial angle,preview angle\n";
    int number = 1;
    for (const MeshRecord& r : model.records) {
        out << number++ << "," << r.axis << "," << r.partName << "," << r.frameName << ","
            << r.servoId << "," << r.linkId << "," << r.linkOffset << "," << r.linkRatio << ","
            << r.initAngle << "," << r.previewAngle << "\n";
    }
    return out.str();
}

std::string SettingText(const SettingFiles& files) {
    std::ostringstream out;
    out << "# ZQX70 sample humanoid: the twenty servos of the demo project.\n";
    out << "# Generated by zqx_sample_model: do not edit.\n";
    out << "NAM:" << files.name << "\n";
    out << "INF:" << files.detail << "\n";
    out << "3DF:" << files.model << "\n";
    out << "FIL:" << files.meshNames << "\n";
    out << "PCT:" << files.picture << "\n";
    out << "XAX:1\nYAX:1\nZAX:1\n";
    // The robot faces -Z: turning it +90 degrees about Y shows its left side and about X its
    // soles, so the side and top presets are swapped for the buttons to show what they say.
    out << "# CXA and CYA -1: the Right and Top buttons show the robot's right side and top.\n";
    out << "CXA:-1\nCYA:-1\nCZA:1\n";
    // "root" is at the robot's middle: the camera looks at it from 60 units in front.
    out << "XPS:0\nYPS:-20\nZPS:0\n";
    out << "XAG:0\nYAG:0\n";
    out << "SCN:20\n";
    for (int id = 1; id <= 20; ++id) {
        char line[64];
        std::snprintf(line, sizeof line, "%03d:+%d %s\n", id, id, kServoNames[id - 1]);
        out << line;
    }
    return out.str();
}

}  // namespace zqx::sample
