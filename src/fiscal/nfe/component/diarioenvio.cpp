/*
 * Keeps the journal of sends as small files in one folder, named by key: a .estado text, the XML
 * as sent, a version of it per digest, and the authority's result. RegistrarEnvio opens an entry
 * before the request, and GravarProcessado or GravarProcEvento stores what came back. Reading goes
 * through Ler, which lets a result file on disk outweigh the written state. AtualizarEstado and
 * Reter read, change and rewrite the whole entry without locking, so callers take Travar first.
 * Fechar ends an entry by removing its files.
 */
#include "fiscal/nfe/component/diarioenvio.h"

#include "fiscal/framework/dfeexception.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <atomic>

#include <unistd.h>

namespace {

// Counts the files gravarArquivo completed, across all journals of the process; a version made by
// link is not counted.
std::atomic<int> g_gravacoesDuraveis{0};

// QSaveFile writes to a temporary file and renames it on commit, so a failure or a short write
// leaves the previous content whole and ends in the exception.
void gravarArquivo(const QString &caminho, const QByteArray &dados)
{
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(dados) != dados.size() || !f.commit())
        throw DURIvOReDedodadur(QStringLiteral("Não foi possível gravar o arquivo: ") + caminho);
    ++g_gravacoesDuraveis;
}

// A missing or unreadable file gives the same empty array as an empty one; callers read that as
// "not there".
QByteArray lerArquivo(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

} // namespace

int TDiarioEnvio::GravacoesDuraveis()
{
    return g_gravacoesDuraveis.load();
}

// Base64 may contain '/', which cannot stand in a file name, so the digest's bytes are written in
// hex: "+/8=" becomes "fbff".
QString DigestParaNome(const QString &ADigest)
{
    return QString::fromLatin1(QByteArray::fromBase64(ADigest.trimmed().toLatin1()).toHex());
}

TDiarioEnvio::TDiarioEnvio(const QString &APasta, const QString &ASufixoEnviado)
    : FPasta(APasta), FSufixoEnviado(ASufixoEnviado)
{
    // Arquivo joins plain strings: without the slash, "/dados/envio" would put its files beside
    // the folder instead of inside it.
    if (!FPasta.endsWith(QLatin1Char('/')))
        FPasta += QLatin1Char('/');
    QDir().mkpath(FPasta);
}

QString TDiarioEnvio::Arquivo(const QString &AChave, const QString &ASufixo) const
{
    return FPasta + AChave + ASufixo;
}

// Takes the key without waiting; false means it was not obtained. Asking again for a key this
// object already holds returns true but is not counted, so a single Destravar releases it however
// many times it was taken.
bool TDiarioEnvio::Travar(const QString &AChave)
{
    auto it = FTravas.find(AChave);
    if (it != FTravas.end() && it->second->isLocked())
        return true;
    auto trava = std::make_unique<QLockFile>(Arquivo(AChave, QStringLiteral(".lock")));
    trava->setStaleLockTime(0); // a lock is stale only when its process is gone
    if (!trava->tryLock(0))
        return false;
    FTravas[AChave] = std::move(trava);
    return true;
}

void TDiarioEnvio::Destravar(const QString &AChave)
{
    // Destroying the QLockFile releases the lock; a key that is not held is ignored.
    FTravas.erase(AChave);
}

// Rewrites the whole entry as name=value lines. A field added here must also be read in Ler, or
// the next AtualizarEstado would drop it.
void TDiarioEnvio::GravarEstado(const TEntradaDiario &e)
{
    QByteArray t;
    t += "chave=" + e.Chave.toLatin1() + "\n";
    t += "lote=" + e.Lote.toLatin1() + "\n";
    t += "recibo=" + e.Recibo.toLatin1() + "\n";
    t += "hora=" + e.Hora.toLatin1() + "\n";
    t += "estado=" + e.Estado.toLatin1() + "\n";
    t += "digest=" + e.Digest.toLatin1() + "\n";
    t += "cnpj=" + e.CNPJ.toLatin1() + "\n";
    t += "modelo=" + QByteArray::number(e.Modelo) + "\n";
    t += "serie=" + QByteArray::number(e.Serie) + "\n";
    t += "numero=" + QByteArray::number(e.Numero) + "\n";
    if (e.Retida)
        t += "retida=1\n";
    gravarArquivo(Arquivo(e.Chave, QStringLiteral(".estado")), t);
}

// With no .estado, or an empty one, e is left as it came; otherwise it is reset before being
// filled. The Estado returned may differ from the one in the file, because a stored result makes
// any entry but a cancelled one processed.
bool TDiarioEnvio::Ler(const QString &AChave, TEntradaDiario &e) const
{
    const QByteArray t = lerArquivo(Arquivo(AChave, QStringLiteral(".estado")));
    if (t.isEmpty())
        return false;
    e = TEntradaDiario();
    for (const QByteArray &linha : t.split('\n')) {
        // Splits at the first '=', so a Base64 digest keeps its padding: "digest=qZk=" gives
        // "qZk=".
        const qsizetype p = linha.indexOf('=');
        if (p < 0)
            continue;
        const QByteArray k = linha.left(p);
        const QString v = QString::fromLatin1(linha.mid(p + 1)).trimmed();
        if (k == "chave") e.Chave = v;
        else if (k == "lote") e.Lote = v;
        else if (k == "recibo") e.Recibo = v;
        else if (k == "hora") e.Hora = v;
        else if (k == "estado") e.Estado = v;
        else if (k == "digest") e.Digest = v;
        else if (k == "cnpj") e.CNPJ = v;
        else if (k == "modelo") e.Modelo = v.toInt();
        else if (k == "serie") e.Serie = v.toInt();
        else if (k == "numero") e.Numero = v.toInt();
        else if (k == "retida") e.Retida = v == QLatin1String("1");
    }
    // a cancelled entry keeps its nfeProc without being open again
    if (e.Estado != kEstadoCancelado
        && (QFile::exists(Arquivo(AChave, QStringLiteral("-procNFe.xml")))
            || QFile::exists(Arquivo(AChave, QStringLiteral("-procEventoNFe.xml")))))
        e.Estado = kEstadoProcessado;
    return !e.Chave.isEmpty();
}

// The .estado goes last: Pendentes finds entries by that file, so a new entry does not show up
// before its XML is on disk. Hora is set here, whatever the caller filled in.
void TDiarioEnvio::RegistrarEnvio(const TEntradaDiario &AEntrada, const QByteArray &AXMLAssinado)
{
    TEntradaDiario e = AEntrada;
    e.Hora = QDateTime::currentDateTime().toString(Qt::ISODate);
    const QString enviado = Arquivo(e.Chave, FSufixoEnviado);
    gravarArquivo(enviado, AXMLAssinado);
    if (!e.Digest.isEmpty()) {
        // the version of this digest: a second name of the same bytes (a copy where links fail)
        const QString versao = Arquivo(e.Chave, QLatin1Char('-') + DigestParaNome(e.Digest) + FSufixoEnviado);
        // link fails when the name already exists, as when the same bytes are sent again.
        QFile::remove(versao);
        // Sharing the file is enough to preserve this version: the next send replaces the main
        // name by a rename, which leaves the linked bytes untouched. After sends with digests A
        // and B, the main file holds B and A's version still holds A.
        if (::link(QFile::encodeName(enviado).constData(), QFile::encodeName(versao).constData()) != 0)
            gravarArquivo(versao, AXMLAssinado);
    }
    GravarEstado(e);
}

// Does nothing for a key without an entry. An empty ARecibo keeps the receipt already noted.
void TDiarioEnvio::AtualizarEstado(const QString &AChave, const QString &AEstado, const QString &ARecibo)
{
    TEntradaDiario e;
    if (!Ler(AChave, e))
        return;
    e.Estado = AEstado;
    if (!ARecibo.isEmpty())
        e.Recibo = ARecibo;
    e.Hora = QDateTime::currentDateTime().toString(Qt::ISODate);
    GravarEstado(e);
}

void TDiarioEnvio::GravarProcessado(const QString &AChave, const QByteArray &ANFeProc)
{
    // the nfeProc on disk is itself the mark of a processed entry (Ler): no second write
    gravarArquivo(Arquivo(AChave, QStringLiteral("-procNFe.xml")), ANFeProc);
    TEntradaDiario e;
    // A key with no entry gets a minimal one so that Pendentes can find it; batch, CNPJ and number
    // stay unset.
    if (!Ler(AChave, e)) {
        e.Chave = AChave;
        e.Estado = kEstadoProcessado;
        e.Hora = QDateTime::currentDateTime().toString(Qt::ISODate);
        GravarEstado(e);
    }
}

QByteArray TDiarioEnvio::XMLEnviado(const QString &AChave) const
{
    return lerArquivo(Arquivo(AChave, FSufixoEnviado));
}

QByteArray TDiarioEnvio::XMLEnviadoComDigest(const QString &AChave, const QString &ADigest) const
{
    // RegistrarEnvio keeps no version for an entry without a digest, so there is nothing to look
    // up.
    if (ADigest.trimmed().isEmpty())
        return QByteArray();
    return lerArquivo(Arquivo(AChave, QLatin1Char('-') + DigestParaNome(ADigest) + FSufixoEnviado));
}

QByteArray TDiarioEnvio::NFeProc(const QString &AChave) const
{
    return lerArquivo(Arquivo(AChave, QStringLiteral("-procNFe.xml")));
}

// The file comes before the state: if the second write fails, Ler still reports an existing entry
// as processed.
void TDiarioEnvio::GravarProcEvento(const QString &AId, const QByteArray &AProcEvento)
{
    gravarArquivo(Arquivo(AId, QStringLiteral("-procEventoNFe.xml")), AProcEvento);
    AtualizarEstado(AId, kEstadoProcessado);
}

QByteArray TDiarioEnvio::ProcEvento(const QString &AId) const
{
    return lerArquivo(Arquivo(AId, QStringLiteral("-procEventoNFe.xml")));
}

QList<TEntradaDiario> TDiarioEnvio::Pendentes() const
{
    QList<TEntradaDiario> r;
    const QStringList estados = QDir(FPasta).entryList({QStringLiteral("*.estado")}, QDir::Files);
    for (const QString &nome : estados) {
        TEntradaDiario e;
        // 7 is the length of ".estado": "3524.estado" gives the key "3524".
        if (Ler(nome.left(nome.size() - 7), e) && e.Aberta())
            r.append(e);
    }
    // Oldest first; ISO times of the same form sort as text in time order.
    std::sort(r.begin(), r.end(), [](const TEntradaDiario &a, const TEntradaDiario &b) { return a.Hora < b.Hora; });
    return r;
}

// A document built again may keep its number and get another key. Of several matches the oldest is
// returned; on false AOutra is untouched.
bool TDiarioEnvio::OutraChaveDoNumero(const TEntradaDiario &AEntrada, TEntradaDiario &AOutra) const
{
    for (const TEntradaDiario &e : Pendentes()) {
        if (e.Chave != AEntrada.Chave && e.CNPJ == AEntrada.CNPJ && e.Modelo == AEntrada.Modelo
            && e.Serie == AEntrada.Serie && e.Numero == AEntrada.Numero) {
            AOutra = e;
            return true;
        }
    }
    return false;
}

QList<TEntradaDiario> TDiarioEnvio::OutrasDaVenda(const TEntradaDiario &AEntrada) const
{
    QList<TEntradaDiario> r;
    // Lote is what ties the keys of an NFC-e sale (model 65) together. An empty one is turned
    // away, or unrelated entries without a batch would count as one sale.
    if (AEntrada.Modelo != 65 || AEntrada.Lote.isEmpty())
        return r;
    for (const TEntradaDiario &e : Pendentes())
        if (e.Chave != AEntrada.Chave && e.Modelo == 65 && e.CNPJ == AEntrada.CNPJ && e.Lote == AEntrada.Lote
            && (e.Incerta() || (e.Processada() && e.Retida)))
            r.append(e);
    return r;
}

// Also writes back the state as Ler worked it out, so a processed mark that came from the nfeProc
// becomes part of the .estado.
void TDiarioEnvio::Reter(const QString &AChave)
{
    TEntradaDiario e;
    if (!Ler(AChave, e) || e.Retida)
        return;
    e.Retida = true;
    GravarEstado(e);
}

void TDiarioEnvio::Fechar(const QString &AChave)
{
    QDir d(FPasta);
    // The pattern takes every file whose name begins with the key, digest versions included, so no
    // key in the folder may be the beginning of another. The lock file is left to Destravar, which
    // runs once the rest is gone.
    for (const QString &nome : d.entryList({AChave + QStringLiteral("*")}, QDir::Files))
        if (!nome.endsWith(QLatin1String(".lock")))
            d.remove(nome);
    Destravar(AChave);
}
