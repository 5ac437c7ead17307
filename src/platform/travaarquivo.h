#pragma once
// A lock between the processes of one machine: an advisory lock (flock) on a ".lock" file, which
// the system gives back when its process ends however it ends, so a lock is stale only when its
// process is gone. Taking it writes no data that must reach the disk (the file says who holds it,
// for whoever looks), so it costs no sync. Released, the file is removed.

#include <QByteArray>
#include <QString>

class TravaArquivo {
public:
    explicit TravaArquivo(const QString &caminho);
    ~TravaArquivo();
    TravaArquivo(const TravaArquivo &) = delete;
    TravaArquivo &operator=(const TravaArquivo &) = delete;

    // Takes the lock at once; false when another holder has it (or the file cannot be opened).
    bool Tomar();
    // Takes it, waiting up to the given milliseconds while another holder has it.
    bool Tomar(int esperaMs);
    bool Tomada() const { return FFd >= 0; }

private:
    QByteArray FNome;
    int FFd = -1;
};

// A lock on a folder itself (an advisory lock on the folder opened for reading), for processes of
// several users of one machine: nothing is created in the folder, so no file is left that another
// user may not open or remove (a ".lock" file of a user whose program died stays, made readable by
// its owner only); whoever may list the folder takes it, and its process's end gives it back.
class TravaPasta {
public:
    explicit TravaPasta(const QString &pasta);
    ~TravaPasta();
    TravaPasta(const TravaPasta &) = delete;
    TravaPasta &operator=(const TravaPasta &) = delete;

    // Takes the lock at once; false when another holder has it (or the folder cannot be opened).
    bool Tomar();

private:
    QByteArray FNome;
    int FFd = -1;
};
