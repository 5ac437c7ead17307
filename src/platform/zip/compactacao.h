#pragma once
// Zip archives written by the program: each file under its bare name (no folder), compressed with
// Deflate; an archive of the same name is replaced. Used by the accountant's XML archive, the XML
// mailing forms and the health agency's messages.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

namespace UFuncoesGerais {

// Packs the files into one archive; false with the reason in `erro` when it could not be written.
bool CompactarArquivos(const QString& zip, const QStringList& arquivos, QString* erro);

// An archive written as its members come, for walks over many rows: each member is Deflated and
// written out when it is added, so only the archive's directory stays in memory (CompactarArquivos
// holds every member until it closes). The members are those CompactarArquivos would give for the
// same files in the same order: bare names, Deflate at the highest level, and a name added again
// replaces the earlier member in its place (the earlier bytes stay unused in the file). The archive
// is written to a temporary file beside `zip` and takes its name on Fechar(); one never closed
// (no member added, the caller gave up, an error) leaves an existing archive as it was.
class ZipEmFluxo {
public:
    explicit ZipEmFluxo(const QString& zip);
    ~ZipEmFluxo();
    ZipEmFluxo(const ZipEmFluxo&) = delete;
    ZipEmFluxo& operator=(const ZipEmFluxo&) = delete;

    // A member of these bytes under the bare part of `nome`. False once anything failed (the archive
    // will not close); the reason is kept for Fechar.
    bool Adicionar(const QString& nome, const QByteArray& conteudo);
    // A file read from disk, under its bare name.
    bool AdicionarArquivo(const QString& caminho);
    // Writes the directory and puts the archive in place (the folder created when missing); false
    // with the reason in `erro`, and then no archive of that name is left.
    bool Fechar(QString* erro);
    // Members in the directory (a replaced name counts once).
    int Membros() const;
    const QString& Caminho() const;

private:
    struct Dados;
    std::unique_ptr<Dados> d;
};

}  // namespace UFuncoesGerais
