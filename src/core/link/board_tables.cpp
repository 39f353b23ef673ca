/*
 * Writes a key or event table image into board memory block by block over the robot link,
 * reporting progress, beeps and messages through the reporter. The small lookups pick the address,
 * size, progress step and closing message for each table. WriteBoardTable checks the port and
 * size, sends the attention byte, then writes each block and stops at the first one not
 * acknowledged.
 */
#include "core/link/board_tables.h"

#include "core/base/message_numbers.h"
#include "core/link/robot_port.h"

namespace zqx {

int BoardTableAddress(BoardTable table) {
    return table == BoardTable::Keys ? kKeyTableAddress : kEventTableAddress;
}

int BoardTableSize(BoardTable table) {
    return table == BoardTable::Keys ? kKeyTableSize : kEventTableSize;
}

// For the key table, block 0 gives 13 and block 2 gives 19; for the event table, block 0 gives 11
// and block 8 gives 99.
int ProgressAfterBlock(BoardTable table, int block) {
    return table == BoardTable::Keys ? 13 + 3 * block : 11 * (block + 1);
}

int TableWrittenMessage(BoardTable table) {
    return table == BoardTable::Keys ? kMsgTransferDone : 0;
}

namespace {

// The progress before the first block and after the attention byte.
constexpr int kProgressBeforeBlocks = 10;
// Pending input before the first block is discarded once, without waiting for more.
constexpr int kDiscardBeforeBlocksMs = 0;

}  // namespace

TableWriteResult WriteBoardTable(const RobotLink& link, BoardTable table,
                                 std::span<const std::uint8_t> image, LinkReporter& reporter) {
    TableWriteResult result;
    SerialPort* port = link.Port();
    // With no port, the default result (NoPort, no blocks) returns before any progress or output.
    if (port == nullptr) {
        return result;
    }
    // The size is checked before anything is sent, so a wrong image leaves the board untouched.
    if (static_cast<int>(image.size()) != BoardTableSize(table)) {
        result.status = TableWriteStatus::WrongSize;
        return result;
    }
    reporter.Progress(0);
    BoardAttention(link);
    reporter.Progress(kProgressBeforeBlocks);
    DrainPort(port, kDiscardBeforeBlocksMs, link.GetClock());
    const int address = BoardTableAddress(table);
    // Integer division by the block size; each block goes to the table address plus its own
    // offset.
    const int blocks = BoardTableSize(table) / kBoardMemoryBlockSize;
    for (int i = 0; i < blocks; ++i) {
        const int offset = i * kBoardMemoryBlockSize;
        const AckStatus ack = BoardWriteMemory(link, address + offset, image.data() + offset,
                                               kBoardMemoryBlockSize, kTableBlockTimeoutMs);
        if (ack != AckStatus::Ack) {
            // Blocks already acknowledged are not undone; blocksWritten keeps their count.
            result.status =
                PortLost(port) ? TableWriteStatus::DeviceLost : TableWriteStatus::WriteFailed;
            reporter.Message(StepFailedMessage(port, kMsgTransferFailed));
            reporter.Progress(0);
            return result;
        }
        result.blocksWritten = i + 1;
        reporter.Progress(ProgressAfterBlock(table, i));
    }
    reporter.Beep(kDoneBeep);
    link.GetClock().SleepMs(kDoneBeepGapMs);
    reporter.Beep(kDoneBeep);
    // A message number of 0 means the table has no closing message.
    if (const int message = TableWrittenMessage(table); message != 0) {
        reporter.Message({message, {}});
    }
    reporter.Progress(0);
    result.status = TableWriteStatus::Written;
    return result;
}

}  // namespace zqx
