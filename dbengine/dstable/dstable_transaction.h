// TDSTransaction: the one protocol by which every change of the table files reaches the disk, whole or
// not at all, also across a power cut. A redo journal, "tables.journal" in the tables' folder.
//
// While a transaction is open on a thread, the engine's changes of the files of its folder on that
// thread (appended, rewritten, moved and deleted records, counts, cuts) touch no file: each file gets
// an image in memory (dstable_image.h) that every read of the engine on that thread sees. Commit:
//   1. the space a file grows by is reserved (a full disk fails here, nothing written), and the files of
//      the commit before are synced, if they are not yet (below);
//   2. the journal is written whole from its start, over the one before: a header (magic "DSJOURN" +
//      NUL, body length, checksum of the body, checksum of the header) and per file its bare name,
//      the length it is cut to, its writes (offset, bytes) and its final length; then synced (and its
//      folder, when the journal was made now). The transaction is committed once the journal is on
//      the disk;
//   3. each file gets its changes (cut, writes, final length) and its writing to the disk is started.
// Commit returns true after 3: the change is on the disk, in the journal. The files are synced before
// anything replaces that journal (the next commit's step 1, or Discard when the database closes or is
// replaced), so that a journal always stands for every change whose files may not be on the disk yet.
// A power cut before the journal is whole on the disk leaves every file as before (their bytes were
// not touched, a torn journal fails its checksums); one after it leaves the journal, and the next open
// (Recover) applies it again, which gives every file as after, whatever part of 3 had reached the
// disk. When a write of 3 fails, the files get their old bytes back, synced, and the journal is made
// invalid and synced; only when that fails too does the journal stay, and the next open completes the
// change. The journal stays in the folder once made, so that a commit makes no folder entry and syncs
// no folder; Recover and Discard make it invalid on the disk.
// A transaction that ends without a Commit (or whose Commit failed) is dropped: no file was touched.
//
// Nesting: a transaction begun while one is open on the thread joins it; only the outermost commits.
// A joined one that ends without its Commit dooms the whole: the outermost Commit then fails. Writes
// after a failure still go into the images (so a caller can take its memory back through the same
// calls), and are dropped with the rest.
//
// A thread that writes during a load of several tables at once (it has a write turn,
// dstable_writeturn.h) writes straight to its files, as outside a transaction. Only a regular file is
// taken as the journal: a FIFO, a device or a folder in its place fails the commit and the recovery
// and is never opened for writing in a way that can block.
// REQUIRES: the files a transaction changes lie in its folder, and no table of them is open when the
// outermost transaction ends. One thread at a time writes the files of one folder.
#pragma once

#include <wx/string.h>

#include <functional>
#include <utility>
#include <vector>

class TDSTransaction
{
public:
    // The journal's bare file name.
    static const char* const kJournalName;

    // Begins a transaction over the tables of `folder` (ending with a separator) on this thread, or
    // joins the one open.
    explicit TDSTransaction(const wxString& folder);
    // Drops an outermost transaction not committed; a joined one not committed dooms the outermost.
    ~TDSTransaction();
    TDSTransaction(const TDSTransaction&) = delete;
    TDSTransaction& operator=(const TDSTransaction&) = delete;

    // Outermost: puts every change on the disk as above; true when they are there (or there were
    // none), false when the transaction was doomed or a step failed (no file changed, short of the
    // case above). Joined: true; the changes wait for the outermost.
    bool Commit();
    // True while a transaction is open on this thread.
    static bool IsOpen();
    // Runs `undo` when the transaction open on this thread ends without being committed, the last given
    // first, so that what the callers keep in memory goes back with the files; forgotten at the commit.
    // Nothing when no transaction is open.
    static void OnDropped(std::function<void()> undo);

    // Applies the journal of `folder` left by a power cut or a kill after step 2, then makes it invalid
    // on the disk. True when there was none, it was invalid or torn (nothing to apply) or it is
    // applied; false when it or a file it names is not a regular file or cannot be written (`problem`
    // then names the path).
    static bool Recover(const wxString& folder, wxString* problem);
    // Renames files of `folder` (bare names: each `first` over `second`) as one step that a power cut
    // cannot split: the list goes into the journal, synced, then the renames are made and the folder
    // synced. The journal left by a power cut or a kill makes the renames still to be made (those
    // whose source is still there) at the next open. REQUIRES: the files renamed are complete on the
    // disk already. False with nothing renamed when the journal cannot be written (or a transaction is
    // open on the thread); false after it when a rename fails (the journal then stays valid).
    static bool RenameAll(const wxString& folder, const std::vector<std::pair<wxString, wxString>>& renames);
    // True when the journal of `folder` holds a change that Recover would apply (or is not a regular
    // file): the folder's files must be left as they are until the database is opened.
    static bool HasChangeToRecover(const wxString& folder);
    // Makes the journal of `folder` invalid on the disk unread, for the folder's tables are being
    // replaced or closed (its last change is on them). False when it is not a regular file.
    static bool Discard(const wxString& folder);

private:
    bool m_Outermost = false;
    bool m_Active = false;
    bool m_Committed = false;
};
