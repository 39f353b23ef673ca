/*
 * Builds the sample humanoid as a tree of frames, each holding a flat-shaded mesh of bevelled
 * boxes and a textured panel, plus one record per driven joint that ties a frame to a servo id,
 * axis and angles. Builder appends frames after their parent, so every parent index is lower than
 * its children's. FrameMatrices depends on that order to compose each frame's placement from its
 * parent's in a single forward pass. PreviewAngles turns the records into per-frame angles for
 * that pass, and RestBounds measures the model with every angle at zero.
 */
#include "robot_model.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>

#include <glm/gtc/matrix_transform.hpp>

namespace zqx::sample {

namespace {

// Indices into SamplePalette's vector and the values stored in Triangle::material, so this order
// must match the palette's slots.
enum Palette : int { kBody = 0, kLimb, kJoint, kVisor, kEye, kEmblem };

// The servos of the demo project: ids 1..20 are in use, every other id is free.
constexpr int kUsedServoMax = 20;

// Each entry is name, diffuse RGBA, power, specular, emissive and texture file. Only Emblem names
// a texture, and the Eye's zero power with an emissive colour makes it glow without highlights.
std::vector<Material> SamplePalette() {
    std::vector<Material> palette(6);
    palette[kBody] = {"Shell", {0.86f, 0.87f, 0.89f, 1.0f}, 20.0f, {0.25f, 0.25f, 0.25f}, {}, {}};
    palette[kLimb] = {"Frame", {0.22f, 0.24f, 0.28f, 1.0f}, 10.0f, {0.15f, 0.15f, 0.15f}, {}, {}};
    palette[kJoint] = {"Servo", {0.95f, 0.52f, 0.10f, 1.0f}, 10.0f, {0.20f, 0.20f, 0.20f}, {}, {}};
    palette[kVisor] = {"Visor", {0.04f, 0.07f, 0.14f, 1.0f}, 40.0f, {0.60f, 0.60f, 0.60f}, {}, {}};
    palette[kEye] = {"Eye", {0.20f, 0.85f, 1.00f, 1.0f}, 0.0f, {}, {0.10f, 0.55f, 0.70f}, {}};
    palette[kEmblem] = {"Emblem", {1.0f, 1.0f, 1.0f, 1.0f}, 10.0f, {0.20f, 0.20f, 0.20f},
                        {},       "zqx70_sample_emblem.bmp"};
    return palette;
}

// Adds one flat convex polygon, wound clockwise seen from the side `outward` points to, as a
// fan of triangles with their own vertices (flat shading).
void AddPolygon(Mesh& mesh, std::vector<Vertex> points, glm::vec3 outward, int material) {
    // The polygon needs at least three points, since points[1] and points[2] are read below. The
    // centre is their plain average.
    glm::vec3 centre(0.0f);
    for (const Vertex& v : points) {
        centre += v.position;
    }
    centre /= static_cast<float>(points.size());
    // u and w span the polygon's plane, with w a quarter turn from u about `outward`. Sorting by
    // angle in that basis turns the zig-zag grid order that AddBox supplies into a loop around the
    // centre.
    const glm::vec3 u = glm::normalize(points[0].position - centre);
    const glm::vec3 w = glm::cross(outward, u);
    auto angleOf = [&](const Vertex& v) {
        const glm::vec3 d = v.position - centre;
        return std::atan2(glm::dot(d, w), glm::dot(d, u));
    };
    std::sort(points.begin(), points.end(),
              [&](const Vertex& a, const Vertex& b) { return angleOf(a) < angleOf(b); });
    // The first fan triangle's cross product is checked against `outward`, and the loop is
    // reversed if it points away, so the winding is settled whatever order the sort produced.
    const glm::vec3 turn = glm::cross(points[1].position - points[0].position,
                                      points[2].position - points[0].position);
    if (glm::dot(turn, outward) < 0.0f) {
        std::reverse(points.begin(), points.end());
    }
    // Indices are 16-bit, so one mesh must stay below 65536 vertices. Each polygon gets its own
    // copies so its normal is not shared with neighbours.
    const auto first = static_cast<std::uint16_t>(mesh.vertices.size());
    for (Vertex& v : points) {
        v.normal = outward;
        mesh.vertices.push_back(v);
    }
    // A fan from the first vertex: n points give n-2 triangles, so a quad gives two.
    for (std::size_t k = 1; k + 1 < points.size(); ++k) {
        mesh.triangles.push_back({{first, static_cast<std::uint16_t>(first + k),
                                   static_cast<std::uint16_t>(first + k + 1)},
                                  material});
    }
}

// A box with its edges and corners cut by `bevel`: 6 faces, 12 edge strips, 8 corner
// triangles (44 triangles); a plain box of 12 triangles when bevel is 0.
void AddBox(Mesh& mesh, glm::vec3 centre, glm::vec3 size, float bevel, int material) {
    // Example: size (6.4, 3, 3.6) with bevel 0.5 gives h = (3.2, 1.5, 1.8), and the corner (+,+,+)
    // on the +X face is (3.2, 1.0, 1.3).
    const glm::vec3 h = size * 0.5f;
    // The point of corner s on the face of axis a: full extent along a, cut along the others.
    auto point = [&](glm::vec3 s, int a) {
        glm::vec3 p = h - glm::vec3(bevel);
        p[a] = h[a];
        return Vertex{centre + s * p, {}, {}};
    };
    const float signs[2] = {-1.0f, 1.0f};
    // Three axes times two signs give six faces, each a quad of two triangles: twelve triangles in
    // all.
    for (int a = 0; a < 3; ++a) {
        for (float sa : signs) {
            std::vector<Vertex> face;
            for (float s1 : signs) {
                for (float s2 : signs) {
                    glm::vec3 s(0.0f);
                    s[a] = sa;
                    s[(a + 1) % 3] = s1;
                    s[(a + 2) % 3] = s2;
                    face.push_back(point(s, a));
                }
            }
            glm::vec3 n(0.0f);
            n[a] = sa;
            AddPolygon(mesh, face, n, material);
        }
    }
    // With no bevel the strips and corners would have zero area, so the plain box ends here.
    if (bevel <= 0.0f) {
        return;
    }
    // Each strip joins the edge of face a to the edge of face b with four points and a diagonal
    // normal. Three axis pairs times four sign pairs give twelve strips, or 24 triangles.
    for (int a = 0; a < 3; ++a) {
        const int b = (a + 1) % 3;
        const int c = (a + 2) % 3;
        for (float sa : signs) {
            for (float sb : signs) {
                std::vector<Vertex> strip;
                for (float sc : signs) {
                    glm::vec3 s(0.0f);
                    s[a] = sa;
                    s[b] = sb;
                    s[c] = sc;
                    strip.push_back(point(s, a));
                    strip.push_back(point(s, b));
                }
                glm::vec3 n(0.0f);
                n[a] = sa;
                n[b] = sb;
                AddPolygon(mesh, strip, glm::normalize(n), material);
            }
        }
    }
    // The three face points around each of the eight corners close the cut corner with one
    // triangle, bringing the total to 12 + 24 + 8 = 44.
    for (float sx : signs) {
        for (float sy : signs) {
            for (float sz : signs) {
                const glm::vec3 s(sx, sy, sz);
                AddPolygon(mesh, {point(s, 0), point(s, 1), point(s, 2)}, glm::normalize(s),
                           material);
            }
        }
    }
}

// A textured square facing -Z at depth z: the picture's left edge on the viewer's left (-X),
// its top edge up.
void AddPanel(Mesh& mesh, glm::vec2 centre, float side, float z, int material) {
    // UV (0,0) is the top-left corner at (x0, y1), and v grows downwards.
    const float r = side * 0.5f;
    const float x0 = centre.x - r, x1 = centre.x + r, y0 = centre.y - r, y1 = centre.y + r;
    AddPolygon(mesh,
               {{{x0, y1, z}, {}, {0.0f, 0.0f}},
                {{x1, y1, z}, {}, {1.0f, 0.0f}},
                {{x1, y0, z}, {}, {1.0f, 1.0f}},
                {{x0, y0, z}, {}, {0.0f, 1.0f}}},
               {0.0f, 0.0f, -1.0f}, material);
    // The flag is per mesh. It makes both exporters write texture coordinates for every vertex,
    // and the other polygons keep UV (0,0).
    mesh.textured = true;
}

// Builds frames from joint positions given with the feet at y = 0; each frame's offset is its
// joint relative to the parent's joint.
class Builder {
public:
    // Frame 0 is the root with parent -1, and its joint is kept so that the first children's
    // offsets are taken from it.
    explicit Builder(glm::vec3 rootJoint) {
        m_model.materials = SamplePalette();
        m_model.frames.push_back({"root", -1, {}, {}, {}});
        m_joints.push_back(rootJoint);
    }

    // `parent` must be an index already added. The new frame goes after it, keeping parents before
    // children.
    int Add(const std::string& name, int parent, glm::vec3 joint) {
        const int index = static_cast<int>(m_model.frames.size());
        Frame frame;
        frame.name = name;
        frame.parent = parent;
        // Rounded to the thousandth so that the files show the lengths as they were meant.
        frame.offset = glm::round((joint - m_joints[parent]) * 1000.0f) / 1000.0f;
        frame.mesh.name = name + "Mesh";
        m_model.frames.push_back(std::move(frame));
        m_model.frames[parent].children.push_back(index);
        m_joints.push_back(joint);
        return index;
    }

    // The reference points into the frames vector and can be invalidated by the next Add, so it is
    // fetched again for each use.
    Mesh& MeshOf(int frame) { return m_model.frames[frame].mesh; }

    void Record(const std::string& axis, const std::string& part, int frame, int servo, int preview,
                int link = 0, int linkOffset = 0, int linkRatio = 0, int init = 0) {
        // The frame is stored by name and resolved with FindFrame when angles are computed. The
        // argument order differs from the record's field order.
        m_model.records.push_back({axis, part, m_model.frames[frame].name, servo, link, linkOffset,
                                   linkRatio, init, preview});
    }

    // Moves the model out, so the builder is used up after this call.
    RobotModel Take() { return std::move(m_model); }

private:
    RobotModel m_model;
    std::vector<glm::vec3> m_joints;
};

}  // namespace

// Distinct ids in ascending order. The text exporter writes each triangle's position in this list,
// not its raw id.
std::vector<int> Mesh::MaterialsUsed() const {
    std::set<int> used;
    for (const Triangle& t : triangles) {
        used.insert(t.material);
    }
    return {used.begin(), used.end()};
}

// Linear search returning the first frame with that name, or -1 if none matches.
int RobotModel::FindFrame(const std::string& name) const {
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (frames[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The sign comes from a leading '-' and the axis from the last character: "-Z" gives (0, 0, -1).
// An empty string gives +X, and any letter other than X or Y gives Z.
glm::vec3 AxisVector(const std::string& axis) {
    const float sign = (!axis.empty() && axis[0] == '-') ? -1.0f : 1.0f;
    const char letter = axis.empty() ? 'X' : axis.back();
    glm::vec3 v(0.0f);
    v[letter == 'X' ? 0 : letter == 'Y' ? 1 : 2] = sign;
    return v;
}

// `angles` is indexed by frame, not by servo id, and needs one entry per frame. A frame without a
// record, or with angle 0, is not turned. If several records name one frame, the last non-zero
// turn is kept.
std::vector<glm::mat4> RobotModel::FrameMatrices(const std::vector<float>& angles) const {
    std::vector<glm::mat4> result(frames.size(), glm::mat4(1.0f));
    std::vector<glm::mat4> turn(frames.size(), glm::mat4(1.0f));
    for (const MeshRecord& r : records) {
        const int f = FindFrame(r.frameName);
        if (f >= 0 && angles[f] != 0.0f) {
            turn[f] = glm::rotate(glm::mat4(1.0f), glm::radians(angles[f]), AxisVector(r.axis));
        }
    }
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const glm::mat4 parent = frames[i].parent < 0 ? glm::mat4(1.0f) : result[frames[i].parent];
        // The turn is applied after the offset, so a frame rotates about its own joint and carries
        // its children with it. result[parent] is already final because parents come first.
        result[i] = parent * glm::translate(glm::mat4(1.0f), frames[i].offset) * turn[i];
    }
    return result;
}

// Runs three passes. Servos 1..20 get preview plus initial angle, and their preview is remembered
// by id. Linked frames without such a servo then follow that remembered preview. Finally, unlinked
// ids 21..127 get their initial angle.
std::vector<float> RobotModel::PreviewAngles() const {
    std::vector<float> angles(frames.size(), 0.0f);
    std::map<int, float> remembered;
    auto used = [](int id) { return id >= 1 && id <= kUsedServoMax; };
    for (const MeshRecord& r : records) {
        if (used(r.servoId)) {
            remembered[r.servoId] = static_cast<float>(r.previewAngle);
            angles[FindFrame(r.frameName)] = static_cast<float>(r.previewAngle + r.initAngle);
        }
    }
    for (const MeshRecord& r : records) {
        if (r.linkId != 0 && !used(r.servoId)) {
            const float followed = remembered.count(r.linkId) ? remembered[r.linkId] : 0.0f;
            // Example: the hand follows its elbow at ratio 50 and offset 5. An elbow preview of 25
            // gives trunc(12.5) = 12, so the hand gets 17, and the sample's elbow preview of 0
            // gives 5.
            const float linked = std::trunc(followed * static_cast<float>(r.linkRatio) / 100.0f);
            angles[FindFrame(r.frameName)] = linked + static_cast<float>(r.linkOffset);
        }
    }
    for (const MeshRecord& r : records) {
        if (r.linkId == 0 && !used(r.servoId) && r.servoId >= 1 && r.servoId <= 127) {
            angles[FindFrame(r.frameName)] = static_cast<float>(r.initAngle);
        }
    }
    return angles;
}

// With zero angles the root's placement is the identity, so the bounds are relative to the root
// joint. For this robot the soles lie at 2.9 - 2.15 - 0.75 = 0 and the antenna top at 34.6 + 2.6 +
// 0.4 = 37.6, giving about -18.8 to 18.8 in y. With no vertices, lo stays at max and hi at lowest.
std::array<glm::vec3, 2> RestBounds(const RobotModel& model) {
    const std::vector<glm::mat4> place =
        model.FrameMatrices(std::vector<float>(model.frames.size(), 0.0f));
    glm::vec3 lo(std::numeric_limits<float>::max());
    glm::vec3 hi(std::numeric_limits<float>::lowest());
    for (std::size_t i = 0; i < model.frames.size(); ++i) {
        for (const Vertex& v : model.frames[i].mesh.vertices) {
            const glm::vec3 p = glm::vec3(place[i] * glm::vec4(v.position, 1.0f));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    }
    return {lo, hi};
}

RobotModel BuildSampleRobot() {
    // About 37.6 units tall; "root" sits at mid-height so that every preset view turns the
    // robot about its middle.
    Builder b({0.0f, 18.8f, 0.0f});

    const int body = b.Add("Body", 0, {0.0f, 19.5f, 0.0f});
    AddBox(b.MeshOf(body), {0.0f, 0.0f, 0.0f}, {6.4f, 3.0f, 3.6f}, 0.5f, kBody);

    const int waist = b.Add("Waist", body, {0.0f, 21.0f, 0.0f});
    AddBox(b.MeshOf(waist), {0.0f, 0.0f, 0.0f}, {4.0f, 1.0f, 3.0f}, 0.2f, kJoint);
    AddBox(b.MeshOf(waist), {0.0f, 4.4f, 0.0f}, {9.0f, 6.8f, 5.0f}, 0.7f, kBody);
    AddBox(b.MeshOf(waist), {0.0f, 4.2f, 2.6f}, {5.0f, 4.6f, 0.8f}, 0.2f, kLimb);
    // The waist shell's front face lies at z = -2.5, so the panel at -2.53 sits just in front of
    // it, facing out of the robot's front.
    AddPanel(b.MeshOf(waist), {0.0f, 4.8f}, 3.2f, -2.53f, kEmblem);

    const int head = b.Add("Head", waist, {0.0f, 29.2f, 0.0f});
    AddBox(b.MeshOf(head), {0.0f, 0.2f, 0.0f}, {1.8f, 1.0f, 1.8f}, 0.15f, kJoint);
    AddBox(b.MeshOf(head), {0.0f, 3.2f, 0.0f}, {6.0f, 4.8f, 5.4f}, 0.8f, kBody);
    // The head shell's front is at -2.7. The visor spans -2.87 to -2.57, and the eyes at -2.9
    // stand just proud of it.
    AddBox(b.MeshOf(head), {0.0f, 3.4f, -2.72f}, {4.8f, 1.7f, 0.3f}, 0.1f, kVisor);
    for (float x : {-1.2f, 1.2f}) {
        AddBox(b.MeshOf(head), {x, 3.4f, -2.9f}, {0.9f, 0.5f, 0.1f}, 0.0f, kEye);
    }

    const int antenna = b.Add("Antenna", head, {1.6f, 34.6f, 0.8f});
    AddBox(b.MeshOf(antenna), {0.0f, 1.2f, 0.0f}, {0.35f, 2.4f, 0.35f}, 0.0f, kLimb);
    AddBox(b.MeshOf(antenna), {0.0f, 2.6f, 0.0f}, {0.8f, 0.8f, 0.8f}, 0.15f, kJoint);

    struct Side {
        float s;  // -1: the robot's right (-X), +1: its left
        const char* prefix;
        const char* name;
        int firstServo;     // shoulder pitch
        int firstLegServo;  // hip yaw
        int handServo;
    };
    // Servo ids run right arm 3..5, left arm 6..8, right leg 9..14 and left leg 15..20. Hands 21
    // and 22 lie outside kUsedServoMax and so take the linked path in PreviewAngles.
    const Side sides[2] = {{-1.0f, "R_", "R ", 3, 9, 21}, {1.0f, "L_", "L ", 6, 15, 22}};
    for (const Side& side : sides) {
        const float s = side.s;
        const std::string p = side.prefix;
        const std::string n = side.name;
        // The right side's axes turn a positive angle the natural way; the left servos are
        // mounted mirrored (Rotate = 1), so their angles arrive negated: pitch axes flip to
        // keep the same turn, roll and yaw axes stay and mirror the turn.
        const bool right = s < 0.0f;
        const std::string armPitch = right ? "+X" : "-X";
        const std::string legPitch = right ? "-X" : "+X";
        // Example: shoulder pitch preview is 20 on the right and -20 on the left.
        const int mirror = right ? 1 : -1;  // preview angles are frame angles, not servo angles

        const int shoulderPitch = b.Add(p + "ShoulderPitch", waist, {s * 5.3f, 27.5f, 0.0f});
        AddBox(b.MeshOf(shoulderPitch), {s * 0.5f, 0.0f, 0.0f}, {1.4f, 2.2f, 2.2f}, 0.25f, kJoint);
        const int shoulderRoll = b.Add(p + "ShoulderRoll", shoulderPitch, {s * 6.2f, 27.5f, 0.0f});
        AddBox(b.MeshOf(shoulderRoll), {s * 0.8f, -0.2f, 0.0f}, {2.6f, 2.6f, 2.8f}, 0.4f, kBody);
        AddBox(b.MeshOf(shoulderRoll), {s * 0.8f, -2.9f, 0.0f}, {2.0f, 3.6f, 2.1f}, 0.25f, kLimb);
        const int elbow = b.Add(p + "Elbow", shoulderRoll, {s * 7.0f, 22.4f, 0.0f});
        AddBox(b.MeshOf(elbow), {0.0f, 0.0f, 0.0f}, {1.8f, 1.2f, 1.9f}, 0.2f, kJoint);
        AddBox(b.MeshOf(elbow), {0.0f, -2.6f, 0.0f}, {1.9f, 3.8f, 2.0f}, 0.25f, kLimb);
        const int hand = b.Add(p + "Hand", elbow, {s * 7.0f, 17.8f, 0.0f});
        AddBox(b.MeshOf(hand), {0.0f, -1.1f, -0.1f}, {1.5f, 2.2f, 1.3f}, 0.3f, kBody);

        const int hipYaw = b.Add(p + "HipYaw", body, {s * 2.4f, 18.1f, 0.0f});
        AddBox(b.MeshOf(hipYaw), {0.0f, 0.0f, 0.0f}, {2.0f, 0.8f, 2.4f}, 0.15f, kJoint);
        const int hipRoll = b.Add(p + "HipRoll", hipYaw, {s * 2.4f, 17.0f, 0.0f});
        AddBox(b.MeshOf(hipRoll), {0.0f, 0.0f, 0.0f}, {2.2f, 1.4f, 2.8f}, 0.25f, kLimb);
        const int hipPitch = b.Add(p + "HipPitch", hipRoll, {s * 2.4f, 17.0f, 0.0f});
        AddBox(b.MeshOf(hipPitch), {0.0f, -3.5f, 0.0f}, {2.6f, 5.4f, 3.0f}, 0.4f, kBody);
        const int knee = b.Add(p + "Knee", hipPitch, {s * 2.4f, 10.0f, 0.0f});
        AddBox(b.MeshOf(knee), {0.0f, 0.0f, 0.0f}, {2.4f, 1.2f, 2.6f}, 0.2f, kJoint);
        AddBox(b.MeshOf(knee), {0.0f, -3.4f, 0.0f}, {2.5f, 5.4f, 2.8f}, 0.35f, kLimb);
        const int anklePitch = b.Add(p + "AnklePitch", knee, {s * 2.4f, 2.9f, 0.0f});
        AddBox(b.MeshOf(anklePitch), {0.0f, 0.0f, 0.0f}, {2.0f, 1.2f, 2.4f}, 0.2f, kJoint);
        const int ankleRoll = b.Add(p + "AnkleRoll", anklePitch, {s * 2.4f, 2.9f, 0.0f});
        AddBox(b.MeshOf(ankleRoll), {0.0f, -0.9f, 0.0f}, {1.8f, 0.8f, 2.2f}, 0.1f, kLimb);
        AddBox(b.MeshOf(ankleRoll), {s * 0.2f, -2.15f, -0.6f}, {3.2f, 1.5f, 5.6f}, 0.35f, kBody);

        const int arm = side.firstServo;
        b.Record(armPitch, n + "Shoulder Pitch", shoulderPitch, arm, 20 * mirror);
        b.Record("-Z", n + "Shoulder Roll", shoulderRoll, arm + 1, 30 * mirror);
        b.Record(armPitch, n + "Elbow", elbow, arm + 2, 0);
        const int leg = side.firstLegServo;
        b.Record("+Y", n + "Hip Yaw", hipYaw, leg, 0);
        b.Record("-Z", n + "Hip Roll", hipRoll, leg + 1, 0);
        b.Record(legPitch, n + "Hip Pitch", hipPitch, leg + 2, -10 * mirror);
        b.Record(legPitch, n + "Knee", knee, leg + 3, 20 * mirror);
        b.Record(legPitch, n + "Ankle Pitch", anklePitch, leg + 4, -10 * mirror);
        b.Record("-Z", n + "Ankle Roll", ankleRoll, leg + 5, 0);
        // The hand has no servo of the demo: it follows half the elbow's angle, slightly bent.
        b.Record("+X", n + "Hand", hand, side.handServo, 0, arm + 2, 5, 50);
    }
    b.Record("+X", "Head", head, 1, 0);
    b.Record("-Y", "Waist", waist, 2, 0);
    // No servo drives the antenna; it stands at its initial angle, tilted outwards.
    b.Record("-Z", "Antenna", antenna, 120, 0, 0, 0, 0, 15);

    // Ordered by id the records run 1, 2, 3..22, then the antenna's 120. Being stable, the sort
    // leaves any equal ids in the order they were recorded.
    RobotModel model = b.Take();
    // Records in servo id order, the frames without a servo of the demo last.
    std::stable_sort(
        model.records.begin(), model.records.end(),
        [](const MeshRecord& x, const MeshRecord& y) { return x.servoId < y.servoId; });
    return model;
}

}  // namespace zqx::sample
