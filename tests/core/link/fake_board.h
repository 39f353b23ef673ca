#pragma once

// A controller board behind a ScriptedPort, for the tests of the board-level procedures
// (connect sequence, robot information, formatting). It cuts the bytes a procedure writes into
// frames, records every frame with the clock time it was completed, and answers at once the way
// the board does, from state the test sets: pings, the information blocks, memory writes, trims
// and the servos' parameter blocks. Frames are recognised by their wire layout only, so the
// tests do not reuse the code they check.

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "core/link/clock.h"
#include "core/link/link_procedure.h"
#include "support/scripted_port.h"

namespace zqx::test {

// The fields of the first information block and the eight peripheral words of the second.
struct FakeInfo {
    int cpu = 1;
    int board = 4;
    std::uint32_t registration = 1;
    std::uint32_t vendor = 1;
    std::int32_t projectId = 0;
    int romKb = 128;
    int ramKb = 4;
    std::uint32_t firmware = 100305;
    std::uint32_t format = 121200;
    std::uint32_t serial = 0;
    std::array<std::uint32_t, 8> peripherals{};

    // The 72 bytes "I" "H" answers.
    Bytes Blocks() const {
        Bytes b;
        const auto put = [&b](std::uint64_t v, int size) {
            for (int i = 0; i < size; ++i) {
                b.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
            }
        };
        put(static_cast<std::uint16_t>(cpu), 2);
        put(static_cast<std::uint16_t>(board), 2);
        put(registration, 4);
        put(vendor, 4);
        put(static_cast<std::uint32_t>(projectId), 4);
        put(static_cast<std::uint16_t>(romKb), 2);
        put(static_cast<std::uint16_t>(ramKb), 2);
        put(firmware, 4);
        put(format, 4);
        put(serial, 4);
        put(0, 4);
        put(0, 4);
        for (const std::uint32_t w : peripherals) {
            put(w, 4);
        }
        return b;
    }
};

// Servo memory addresses 0..41 (the two parameter blocks) and 42..43 (present angle).
struct FakeServo {
    std::array<std::uint8_t, 44> memory{};

    FakeServo() = default;
    // A servo with the values the procedures copy into the servo table.
    FakeServo(int punch, int maxTorque, int accTime, int slopeA, int slopeB) {
        memory[0] = 0x00;
        memory[1] = 0x31;  // model 0x3100
        memory[26] = static_cast<std::uint8_t>(slopeA);
        memory[27] = static_cast<std::uint8_t>(slopeB);
        memory[28] = static_cast<std::uint8_t>(punch & 0xFF);
        memory[29] = static_cast<std::uint8_t>((punch >> 8) & 0xFF);
        memory[34] = static_cast<std::uint8_t>(accTime);
        memory[35] = static_cast<std::uint8_t>(maxTorque);
    }
    int TorqueMode() const { return memory[36]; }
};

class FakeBoard {
public:
    struct Frame {
        char lead = 0;  // the frame's lead byte ('A', 'E', 'F', 'I', 'D', 'S', 'T', '!', '#')
        Bytes bytes;
        std::uint64_t atMs = 0;
    };

    FakeBoard(ScriptedPort& port, ManualClock& clock) : m_clock(clock) {
        port.OnWrite([this](ScriptedPort& p, const Bytes& block) { Receive(p, block); });
    }

    // ---- how the board answers ----
    int unansweredPings = 0;          // the next n pings are not answered
    bool answerPings = true;          // false: no ping is ever answered
    bool answerInfo = true;           // false: "I" "H" is not answered
    int infoBytes = 72;               // how many bytes of the blocks are sent
    FakeInfo info;                    // what "I" "H" answers
    std::map<int, FakeServo> servos;  // the servos on the bus by id; others never answer
    std::set<int> pingOnly;           // servos that answer pings but no parameter read
    std::set<int> nakAddresses;       // memory writes at these addresses answer 0x15
    bool ackReload = true;            // "F" "R": false answers 0x15
    bool ackSetTrims = true;          // "F" "S": false answers 0x15 and keeps the trims
    int trimBytesSent = 96;           // how many bytes "F" "G" answers (0: nothing)
    std::array<std::uint8_t, 96> workingTrims{};

    // ---- what the board received ----
    std::vector<Frame> frames;
    std::map<int, std::uint8_t> memory;  // every acknowledged memory byte by address
    int attentions = 0;
    int resumes = 0;

    std::vector<char> Leads() const {
        std::vector<char> leads;
        for (const Frame& f : frames) {
            leads.push_back(f.lead);
        }
        return leads;
    }
    std::vector<Frame> Of(char lead) const {
        std::vector<Frame> out;
        for (const Frame& f : frames) {
            if (f.lead == lead) {
                out.push_back(f);
            }
        }
        return out;
    }
    int Count(char lead) const { return static_cast<int>(Of(lead).size()); }
    // Memory bytes [address, address + count), 0 where nothing was written.
    Bytes MemoryAt(int address, int count) const {
        Bytes out;
        for (int a = address; a < address + count; ++a) {
            const auto it = memory.find(a);
            out.push_back(it == memory.end() ? 0 : it->second);
        }
        return out;
    }

private:
    static constexpr std::uint8_t kAckByte = 0x07;
    static constexpr std::uint8_t kNakByte = 0x15;

    // The size of the frame at the start of the pending bytes, 0 while it is incomplete, -1 for
    // a byte that starts no frame.
    int FrameSize() const {
        const std::size_t have = m_pending.size();
        switch (m_pending[0]) {
            case '!':
            case '#':
                return 1;
            case 'A':
            case 'I':
                return have >= 2 ? 2 : 0;
            case 'F':
                if (have < 2) {
                    return 0;
                }
                return m_pending[1] == 'S' ? (have >= 98 ? 98 : 0) : 2;
            case 'D':
                return have >= 14 ? 14 : 0;
            case 'E':
            case 'S':
            case 'T': {
                if (have < 2) {
                    return 0;
                }
                const int size = 2 + m_pending[1];
                return have >= static_cast<std::size_t>(size) ? size : 0;
            }
            default:
                return -1;
        }
    }

    void Receive(ScriptedPort& port, const Bytes& block) {
        m_pending.insert(m_pending.end(), block.begin(), block.end());
        while (!m_pending.empty()) {
            const int size = FrameSize();
            if (size == 0) {
                return;
            }
            const int take = size < 0 ? 1 : size;
            Frame f{static_cast<char>(m_pending[0]),
                    Bytes(m_pending.begin(), m_pending.begin() + take), m_clock.NowMs()};
            m_pending.erase(m_pending.begin(), m_pending.begin() + take);
            frames.push_back(f);
            Execute(port, f);
        }
    }

    void Execute(ScriptedPort& port, const Frame& f) {
        const Bytes& b = f.bytes;
        switch (f.lead) {
            case 'A':
                if (answerPings && unansweredPings == 0) {
                    port.Feed({kAckByte});
                } else if (unansweredPings > 0) {
                    --unansweredPings;
                }
                break;
            case 'I':
                if (answerInfo) {
                    const Bytes blocks = info.Blocks();
                    port.Feed(Bytes(blocks.begin(), blocks.begin() + infoBytes));
                }
                break;
            case 'E': {
                const int address = (b[2] << 8) | b[3];
                if (nakAddresses.count(address) != 0) {
                    port.Feed({kNakByte});
                    break;
                }
                for (std::size_t i = 4; i + 1 < b.size(); ++i) {
                    memory[address + static_cast<int>(i) - 4] = b[i];
                }
                port.Feed({kAckByte});
                break;
            }
            case 'F':
                if (b[1] == 'G') {
                    port.Feed(Bytes(workingTrims.begin(), workingTrims.begin() + trimBytesSent));
                } else if (b[1] == 'S') {
                    if (ackSetTrims) {
                        std::copy(b.begin() + 2, b.end(), workingTrims.begin());
                    }
                    port.Feed({ackSetTrims ? kAckByte : kNakByte});
                } else if (b[1] == 'R') {
                    for (int i = 0; i < 96; ++i) {
                        workingTrims[static_cast<std::size_t>(i)] = MemoryAt(1792 + i, 1)[0];
                    }
                    port.Feed({ackReload ? kAckByte : kNakByte});
                }
                break;
            case '!':
                ++attentions;
                break;
            case '#':
                ++resumes;
                break;
            case 'S':
                WriteServos(Bytes(b.begin() + 2, b.end()));
                break;
            case 'T': {
                Bytes packet(b.begin() + 2, b.end() - 1);
                WriteByStatusPacket(packet);
                port.Feed(ServoReply(packet, b.back()));
                break;
            }
            default:
                break;
        }
    }

    // A write packet: short (one id) or long (id 0, per servo: id and length - 1 bytes).
    void WriteServos(const Bytes& p) {
        if (p.size() < 8) {
            return;
        }
        const int address = p[4];
        const int length = p[5];
        const int count = p[6];
        if (p[2] != 0) {
            WriteServo(p[2], address, &p[7], length);
            return;
        }
        for (int s = 0; s < count; ++s) {
            const std::size_t at = 7 + static_cast<std::size_t>(s * length);
            if (at + static_cast<std::size_t>(length) > p.size()) {
                return;
            }
            WriteServo(p[at], address, &p[at + 1], length - 1);
        }
    }

    // A status packet (flags 0x09) that carries data writes it before the servo answers; a
    // write of address 4 gives the servo its new id at once, and the answer comes from there.
    void WriteByStatusPacket(Bytes& p) {
        if (p.size() < 8 || p[3] != 0x09 || p[5] == 0 || p[6] != 1) {
            return;
        }
        const int id = p[2];
        const int address = p[4];
        WriteServo(id, address, &p[7], p[5]);
        const auto it = servos.find(id);
        if (address == 4 && it != servos.end() && it->second.memory[4] != id) {
            const int newId = it->second.memory[4];
            FakeServo moved = it->second;
            servos.erase(it);
            servos[newId] = moved;
            p[2] = static_cast<std::uint8_t>(newId);
        }
    }

    void WriteServo(int id, int address, const std::uint8_t* data, int count) {
        const auto it = servos.find(id);
        if (it == servos.end()) {
            return;
        }
        for (int i = 0; i < count && address + i < 44; ++i) {
            it->second.memory[static_cast<std::size_t>(address + i)] = data[i];
        }
    }

    // The reply to a "T" packet: flags 0x03 memory 0..29, 0x0B memory 30..41, 0x09 the status
    // block with the present angle.
    Bytes ServoReply(const Bytes& p, std::uint8_t replySize) const {
        const auto it = servos.find(p[2]);
        if (it == servos.end()) {
            return {};
        }
        const auto& mem = it->second.memory;
        if (pingOnly.count(p[2]) != 0 && p[3] != 0x09) {
            return {};
        }
        Bytes data;
        switch (p[3]) {
            case 0x03:
                data.assign(mem.begin(), mem.begin() + 30);
                break;
            case 0x0B:
                data.assign(mem.begin() + 30, mem.begin() + 42);
                break;
            case 0x09:
                data.assign(18, 0);
                data[0] = mem[42];
                data[1] = mem[43];
                break;
            default:
                return {};
        }
        Bytes reply = {0xFD, 0xDF, p[2], p[3], p[4], static_cast<std::uint8_t>(data.size()), 1};
        reply.insert(reply.end(), data.begin(), data.end());
        std::uint8_t sum = 0;
        for (std::size_t i = 2; i < reply.size(); ++i) {
            sum ^= reply[i];
        }
        reply.push_back(sum);
        reply.resize(std::min<std::size_t>(reply.size(), replySize));
        return reply;
    }

    ManualClock& m_clock;
    Bytes m_pending;
};

// Hands a procedure port handles on a ScriptedPort that the test keeps, so that the test still
// sees what was written after the procedure closed (destroyed) its handle. Counts opens and
// closes; with `failOpen` every open fails.
class PortLender {
public:
    explicit PortLender(ScriptedPort& port) : m_port(port) {}

    bool failOpen = false;
    int opens = 0;
    int closes = 0;
    bool IsOpen() const { return opens > closes; }

    PortOpener Opener() {
        return [this](Clock&) -> std::unique_ptr<SerialPort> {
            if (failOpen) {
                return nullptr;
            }
            ++opens;
            return std::make_unique<Handle>(m_port, closes);
        };
    }
    // A handle as if opened by someone else (a stale handle of the main window).
    std::unique_ptr<SerialPort> Lend() {
        ++opens;
        return std::make_unique<Handle>(m_port, closes);
    }

private:
    class Handle : public SerialPort {
    public:
        Handle(ScriptedPort& port, int& closes) : m_port(port), m_closes(closes) {}
        ~Handle() override { ++m_closes; }
        int Write(const std::uint8_t* data, int count) override {
            return m_port.Write(data, count);
        }
        int QueuedCount() override { return m_port.QueuedCount(); }
        int ReadQueued(std::uint8_t* dest, int count) override {
            return m_port.ReadQueued(dest, count);
        }
        void WaitReadable(int timeoutMs) override { m_port.WaitReadable(timeoutMs); }
        bool Lost() const override { return m_port.Lost(); }

    private:
        ScriptedPort& m_port;
        int& m_closes;
    };

    ScriptedPort& m_port;
};

}  // namespace zqx::test
