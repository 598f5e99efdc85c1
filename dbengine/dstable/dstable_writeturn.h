// The turn of a table's writes when several tables load at once: a load that is about to change its
// file first waits for its turn, so that files are written in the order of a load one after another,
// and not at all once an earlier table has failed.
//
// The turn is per thread: TWriteTurnScope sets it for the thread's table operations; without one every
// write goes ahead. The engine asks MayWrite() before each change of a file (a new file, a count, a
// record, a cut, a rewrite); a refusal fails that change as a failed write does.
#pragma once

namespace dstable
{

class TWriteTurn
{
public:
    virtual ~TWriteTurn() = default;
    // Blocks until the writes may go ahead; false when they must not happen at all.
    virtual bool WaitForTurn() = 0;
};

// Makes `turn` the calling thread's turn until destroyed (the former one then comes back).
class TWriteTurnScope
{
public:
    explicit TWriteTurnScope(TWriteTurn* turn);
    ~TWriteTurnScope();
    TWriteTurnScope(const TWriteTurnScope&) = delete;
    TWriteTurnScope& operator=(const TWriteTurnScope&) = delete;

private:
    TWriteTurn* m_Former;
};

// True when the calling thread has a turn (it writes as part of a load).
bool HasWriteTurn();
// True when the calling thread may change a file now (its turn has come, or it has none).
bool MayWrite();

} // namespace dstable
