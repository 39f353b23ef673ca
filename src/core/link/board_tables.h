#pragma once

// Writing a configuration table straight into board memory: the controller key assignment table
// (kKeyTableSize bytes at kKeyTableAddress) and the G-sensor event table (kEventTableSize bytes at
// kEventTableAddress). The key assignment window and the G-sensor window write them while a robot
// is connected, and so do "zqx70 robot keys" and "zqx70 robot events", with the same frames.
//
// A write runs on the worker thread with the robot port:
//   progress 0; attention byte (the board stops and listens; 300 ms, pending input discarded)
//   progress 10; pending input discarded
//   block i = 0 .. size/16 - 1: 16 bytes at address + 16 i with BoardWriteMemory (2000 ms, the
//     acknowledge byte); after block i the table's own progress value (ProgressAfterBlock)
//   two beeps of 2303 Hz for 300 ms, 100 ms apart; the table's closing message, if it has one
//     (message 55 for the key table, none for the event table); progress 0
// The first block that is not acknowledged ends the write with message 56 (message 113 when the
// serial device went away) and progress 0; blocks already written stay written. Which window
// shows what afterwards (the key window stays open, the event window closes) is the caller's.

#include <cstdint>
#include <span>

#include "core/link/link_procedure.h"
#include "core/link/protocol.h"
#include "core/link/serial_port.h"

namespace zqx {

enum class BoardTable : int {
    Keys = 0,    // controller key assignment table
    Events = 1,  // G-sensor event table
};

// Where the table lives in board memory and how many bytes it has.
int BoardTableAddress(BoardTable table);
int BoardTableSize(BoardTable table);
// The progress bar after block `block` (0-based) has been written: 13 + 3 i for the key table,
// 11 (i + 1) for the event table.
int ProgressAfterBlock(BoardTable table, int block);
// The message shown when the whole table was written: 55 for the key table, 0 (none) for the
// event table.
int TableWrittenMessage(BoardTable table);

// Time allowed for the acknowledge byte of each block.
inline constexpr int kTableBlockTimeoutMs = 2000;
// The pause between the two closing beeps.
inline constexpr int kDoneBeepGapMs = 100;

enum class TableWriteStatus : int {
    Written = 0,      // every block acknowledged
    NoPort = 1,       // no robot port: nothing was sent
    WrongSize = 2,    // the image is not BoardTableSize bytes: nothing was sent
    WriteFailed = 3,  // a block was not acknowledged (message 56)
    DeviceLost = 4,   // the serial device went away (message 113)
};

struct TableWriteResult {
    TableWriteStatus status = TableWriteStatus::NoPort;
    int blocksWritten = 0;  // blocks acknowledged before the write ended
    bool operator==(const TableWriteResult&) const = default;
};

// Writes `image` (BoardTableSize(table) bytes) as described above.
TableWriteResult WriteBoardTable(const RobotLink& link, BoardTable table,
                                 std::span<const std::uint8_t> image, LinkReporter& reporter);

}  // namespace zqx
