/*
 * Holds the calling thread's current turn, which scopes swap in and out and MayWrite waits on.
 */
#include "dbengine/dstable/dstable_writeturn.h"

namespace dstable
{

namespace
{
thread_local TWriteTurn* t_Turn = nullptr;
} // namespace

TWriteTurnScope::TWriteTurnScope(TWriteTurn* turn) : m_Former(t_Turn)
{
    t_Turn = turn;
}

TWriteTurnScope::~TWriteTurnScope()
{
    // Nested scopes must end in reverse order.
    t_Turn = m_Former;
}

bool HasWriteTurn()
{
    return t_Turn != nullptr;
}

bool MayWrite()
{
    return t_Turn == nullptr || t_Turn->WaitForTurn();
}

} // namespace dstable
