#include "fiscal/framework/component/diarioenvio.h"

#include "fiscal/framework/dfeexception.h"
#include "fiscal/framework/xmlseguro.h"
#include "platform/travaarquivo.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <atomic>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <vector>

namespace {

std::atomic<int> g_gravacoesDuraveis{0};
std::atomic<qint64> g_tempoDuravel{0}; // nanoseconds

// fdatasync, its wait counted.
int sincronizar(int fd)
{
    QElapsedTimer t;
    t.start();
    const int r = ::fdatasync(fd);
    g_tempoDuravel += t.nsecsElapsed();
    return r;
}

const QString kLog = QStringLiteral("diario.log");
constexpr qint64 kLogCompactar = 8 * 1024 * 1024; // bytes past which the log is rewritten

[[noreturn]] void falharGravacao(const QString &caminho)
{
    throw DURIvOReDedodadur(QStringLiteral("Não foi possível gravar o arquivo: ") + caminho);
}

// A journal file as a reader finds it: the new bytes or the old, never part of them. Not synced:
// the log holds them durably.
void escreverTemporario(const QString &temp, const QString &caminho, const QByteArray &dados)
{
    QFile f(temp);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(dados) != dados.size() || !f.flush())
        falharGravacao(caminho);
    f.close();
}

void colocar(const QString &temp, const QString &caminho)
{
    if (::rename(QFile::encodeName(temp).constData(), QFile::encodeName(caminho).constData()) != 0) {
        QFile::remove(temp);
        falharGravacao(caminho);
    }
}

void gravarArquivo(const QString &caminho, const QByteArray &dados)
{
    const QString temp = caminho + QStringLiteral(".tmp");
    escreverTemporario(temp, caminho, dados);
    colocar(temp, caminho);
}

// The same bytes under two names, each as gravarArquivo writes it: one file with a second link to
// it where the file system has them (the bytes written once), two copies elsewhere. No journal
// file is ever rewritten in place, so the two names cannot drift apart.
void gravarComDoisNomes(const QString &primeiro, const QString &segundo, const QByteArray &dados)
{
    const QString temp = primeiro + QStringLiteral(".tmp");
    const QString temp2 = segundo + QStringLiteral(".tmp");
    escreverTemporario(temp, primeiro, dados);
    const bool ligado = ::link(QFile::encodeName(temp).constData(), QFile::encodeName(temp2).constData()) == 0;
    try {
        colocar(temp, primeiro);
    } catch (...) {
        if (ligado)
            QFile::remove(temp2);
        throw;
    }
    if (ligado)
        colocar(temp2, segundo);
    else
        gravarArquivo(segundo, dados);
}

// The folder's files whose names `aceitar` takes, in name order: regular files and links to them,
// hidden names left out, as QDir::entryList(QDir::Files) lists them, without a name filter compiled
// for each call.
template <typename Aceitar>
QStringList arquivosDaPasta(const QString &pasta, Aceitar aceitar)
{
    QStringList r;
    const QByteArray caminho = QFile::encodeName(pasta);
    DIR *d = ::opendir(caminho.constData());
    if (!d)
        return r;
    while (const dirent *e = ::readdir(d)) {
        if (e->d_name[0] == '.')
            continue;
        bool arquivo = e->d_type == DT_REG;
        if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
            struct stat st {};
            const QByteArray completo = caminho + (caminho.endsWith('/') ? "" : "/") + e->d_name;
            arquivo = ::stat(completo.constData(), &st) == 0 && S_ISREG(st.st_mode);
        }
        if (!arquivo)
            continue;
        const QString nome = QFile::decodeName(e->d_name);
        if (aceitar(nome))
            r.append(nome);
    }
    ::closedir(d);
    r.sort(Qt::CaseInsensitive);
    return r;
}

// An entry's state is a few short lines: far more than that is a damaged file, never read whole.
constexpr qint64 kMaximoEstado = 64 * 1024;

// The file's bytes (none when it cannot be opened); one past `maximo` bytes is refused, naming it.
QByteArray lerArquivo(const QString &caminho, qint64 maximo = TamanhoMaximoArquivoFiscal())
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray b = f.read(maximo + 1);
    if (b.size() > maximo)
        throw DURIvOReDedodadur(QStringLiteral("O arquivo do diário de envio %1 passa de %2 bytes: está danificado e não foi "
                                           "lido.")
                                .arg(caminho)
                                .arg(maximo));
    return b;
}

// A record of the log: "W" a file's whole bytes, "F" an entry closed (its files removed).
struct Registro {
    char op = 'W';
    QString nome;
    QByteArray dados;
};

QByteArray codificar(const Registro &r)
{
    const QByteArray nome = r.nome.toUtf8();
    return QByteArray("QVRD ") + r.op + ' ' + QByteArray::number(nome.size()) + ' ' + QByteArray::number(r.dados.size())
        + '\n' + nome + r.dados + '\n';
}

// The records of a log, up to the first one cut short (a write a crash interrupted).
std::vector<Registro> decodificar(const QByteArray &log)
{
    std::vector<Registro> r;
    qsizetype p = 0;
    while (p < log.size()) {
        const qsizetype fim = log.indexOf('\n', p);
        if (fim < 0)
            break;
        const QList<QByteArray> cab = log.mid(p, fim - p).split(' ');
        bool ok1 = false, ok2 = false;
        if (cab.size() != 4 || cab[0] != "QVRD" || cab[1].size() != 1)
            break;
        const qsizetype nn = cab[2].toLongLong(&ok1), nd = cab[3].toLongLong(&ok2);
        if (!ok1 || !ok2 || nn < 0 || nd < 0 || fim + 1 + nn + nd + 1 > log.size() || log[fim + 1 + nn + nd] != '\n')
            break;
        r.push_back({cab[1][0], QString::fromUtf8(log.mid(fim + 1, nn)), log.mid(fim + 1 + nn, nd)});
        p = fim + 1 + nn + nd + 1;
    }
    return r;
}

} // namespace

// The log file opened and locked against the other instances on the folder (and its rewrite).
class TLogDiario {
public:
    explicit TLogDiario(const QString &caminho) : FCaminho(caminho), FNome(QFile::encodeName(caminho)) { abrir(); }
    ~TLogDiario() { ::close(FFd); }

    // Kept open between the records of a batch, the lock is given back after each and taken again
    // for the next (the log then reopened if a rewrite put another file under its name).
    void Soltar() { ::flock(FFd, LOCK_UN); }
    void Retravar()
    {
        ::flock(FFd, LOCK_EX);
        if (mesmoArquivo())
            return;
        ::close(FFd);
        FFd = -1;
        abrir();
    }
    static int Aberturas() { return g_aberturas.load(); }
    TLogDiario(const TLogDiario &) = delete;
    TLogDiario &operator=(const TLogDiario &) = delete;

    void Acrescentar(const QByteArray &bytes)
    {
        qsizetype feito = 0;
        while (feito < bytes.size()) {
            const ssize_t n = ::write(FFd, bytes.constData() + feito, static_cast<size_t>(bytes.size() - feito));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                falharGravacao(FCaminho);
            feito += n;
        }
    }
    void Sincronizar()
    {
        if (sincronizar(FFd) != 0)
            falharGravacao(FCaminho);
        ++g_gravacoesDuraveis;
    }
    qint64 Tamanho() const
    {
        struct stat st {};
        return ::fstat(FFd, &st) == 0 ? st.st_size : 0;
    }
    QByteArray Ler() const
    {
        QByteArray r(static_cast<qsizetype>(Tamanho()), Qt::Uninitialized);
        qsizetype feito = 0;
        while (feito < r.size()) {
            const ssize_t n = ::pread(FFd, r.data() + feito, static_cast<size_t>(r.size() - feito), feito);
            if (n <= 0)
                break;
            feito += n;
        }
        r.truncate(feito);
        return r;
    }

private:
    void abrir()
    {
        for (;;) {
            FFd = ::open(FNome.constData(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
            if (FFd < 0)
                falharGravacao(FCaminho);
            ++g_aberturas;
            ::flock(FFd, LOCK_EX);
            // a rewrite may have put another file under the name meanwhile
            if (mesmoArquivo())
                return;
            ::close(FFd);
        }
    }
    bool mesmoArquivo() const
    {
        struct stat a {}, b {};
        return ::fstat(FFd, &a) == 0 && ::stat(FNome.constData(), &b) == 0 && a.st_ino == b.st_ino && a.st_dev == b.st_dev;
    }

    static inline std::atomic<int> g_aberturas{0};
    QString FCaminho;
    QByteArray FNome;
    int FFd = -1;
};

// ---------------------------------------------------------------------------------------------------
// The log: every file of the journal is written through it. A record goes first (appended whole),
// then the file (no sync of its own); a durable step syncs the log once, so whatever was appended
// before it is on disk too, and a group of documents costs one sync. Opening the journal plays the
// log back (a file lost or left old by a crash is written again from its last record, a closed
// entry stays closed) and rewrites it with the records of the entries still open.

void TDiarioEnvio::Registrar(char AOp, const QString &ANome, const QByteArray &ADados, bool ADuravel)
{
    // inside a group the log stays open from its first record to the group's end
    std::unique_ptr<TLogDiario> proprio;
    if (FGrupo > 0 && FLogGrupo)
        FLogGrupo->Retravar();
    else if (FGrupo > 0)
        FLogGrupo = std::make_unique<TLogDiario>(FPasta + kLog);
    else
        proprio = std::make_unique<TLogDiario>(FPasta + kLog);
    TLogDiario &log = proprio ? *proprio : *FLogGrupo;
    struct Soltar {
        TLogDiario *log;
        ~Soltar()
        {
            if (log)
                log->Soltar();
        }
    } soltar{proprio ? nullptr : &log};
    log.Acrescentar(codificar({AOp, ANome, ADados}));
    if (ADuravel && FGrupo == 0)
        log.Sincronizar();
    else if (ADuravel)
        FSincronizarGrupo = true;
    if (log.Tamanho() > kLogCompactar)
        Compactar(log);
}

void TDiarioEnvio::Gravar(const QString &ANome, const QByteArray &ADados, bool ADuravel)
{
    Registrar('W', ANome, ADados, ADuravel);
    gravarArquivo(FPasta + ANome, ADados);
}

void TDiarioEnvio::IniciarGrupo()
{
    ++FGrupo;
}

void TDiarioEnvio::ConcluirGrupo()
{
    if (FGrupo == 0 || --FGrupo > 0)
        return;
    std::unique_ptr<TLogDiario> log = std::move(FLogGrupo);
    if (!FSincronizarGrupo)
        return;
    FSincronizarGrupo = false;
    if (log)
        log->Retravar();
    else
        log = std::make_unique<TLogDiario>(FPasta + kLog);
    log->Sincronizar();
}

void TDiarioEnvio::AbandonarGrupo()
{
    if (FGrupo > 0 && --FGrupo == 0) {
        FSincronizarGrupo = false;
        FLogGrupo.reset();
    }
}

int TDiarioEnvio::AberturasDoLog()
{
    return TLogDiario::Aberturas();
}

void TDiarioEnvio::Recuperar()
{
    if (!QFile::exists(FPasta + kLog))
        return;
    TLogDiario log(FPasta + kLog);
    Compactar(log);
}

namespace {

// Whether a closing of `chave` removes the file `nome` (as Fechar does).
bool fechadoPor(const QString &nome, const QString &chave)
{
    return nome.startsWith(chave) && !nome.endsWith(QLatin1String(".lock"));
}

} // namespace

void TDiarioEnvio::Compactar(TLogDiario &log)
{
    // the last bytes of each file not closed after them, in the order written
    std::vector<Registro> vivos;
    for (Registro &r : decodificar(log.Ler())) {
        if (r.op == 'F') {
            vivos.erase(std::remove_if(vivos.begin(), vivos.end(), [&](const Registro &v) { return fechadoPor(v.nome, r.nome); }),
                        vivos.end());
            continue;
        }
        auto it = std::find_if(vivos.begin(), vivos.end(), [&](const Registro &v) { return v.nome == r.nome; });
        if (it != vivos.end())
            vivos.erase(it);
        vivos.push_back(std::move(r));
    }
    QByteArray novo;
    for (const Registro &r : vivos) {
        const QString caminho = FPasta + r.nome;
        QFile f(caminho);
        if (!f.exists() || f.size() != r.dados.size() || lerArquivo(caminho) != r.dados)
            gravarArquivo(caminho, r.dados);
        novo += codificar(r);
    }
    // the new log in place of the old: durable before the rename, and the old one is a superset
    const QString temp = FPasta + kLog + QStringLiteral(".novo");
    {
        QFile f(temp);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(novo) != novo.size() || !f.flush()
            || sincronizar(f.handle()) != 0)
            falharGravacao(temp);
        ++g_gravacoesDuraveis;
    }
    if (::rename(QFile::encodeName(temp).constData(), QFile::encodeName(FPasta + kLog).constData()) != 0)
        falharGravacao(FPasta + kLog);
}

int TDiarioEnvio::GravacoesDuraveis()
{
    return g_gravacoesDuraveis.load();
}

qint64 TDiarioEnvio::TempoDasGravacoesDuraveis()
{
    return g_tempoDuravel.load();
}

QString DigestParaNome(const QString &ADigest)
{
    return QString::fromLatin1(QByteArray::fromBase64(ADigest.trimmed().toLatin1()).toHex());
}

TDiarioEnvio::TDiarioEnvio(const QString &APasta, const QString &ASufixoEnviado, const QString &ASigla)
    : FPasta(APasta), FSufixoEnviado(ASufixoEnviado), FProc(QStringLiteral("-proc") + ASigla + QStringLiteral(".xml")),
      FProcEvento(QStringLiteral("-procEvento") + ASigla + QStringLiteral(".xml"))
{
    if (!FPasta.endsWith(QLatin1Char('/')))
        FPasta += QLatin1Char('/');
    QDir().mkpath(FPasta);
    Recuperar();
}

TDiarioEnvio::~TDiarioEnvio() = default;

QString TDiarioEnvio::Arquivo(const QString &AChave, const QString &ASufixo) const
{
    return FPasta + AChave + ASufixo;
}

bool TDiarioEnvio::Travar(const QString &AChave)
{
    if (FTravas.count(AChave))
        return true;
    // an advisory lock on the key's ".lock" file: given back when the process ends, no sync of its own
    auto trava = std::make_unique<TravaArquivo>(Arquivo(AChave, QStringLiteral(".lock")));
    if (!trava->Tomar())
        return false;
    FTravas[AChave] = std::move(trava);
    return true;
}

void TDiarioEnvio::Destravar(const QString &AChave)
{
    FTravas.erase(AChave);
}

void TDiarioEnvio::GravarEstado(const TEntradaDiario &e, bool ADuravel)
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
    Gravar(e.Chave + QStringLiteral(".estado"), t, ADuravel);
}

bool TDiarioEnvio::Ler(const QString &AChave, TEntradaDiario &e) const
{
    const QByteArray t = lerArquivo(Arquivo(AChave, QStringLiteral(".estado")), kMaximoEstado);
    if (t.isEmpty())
        return false;
    e = TEntradaDiario();
    for (const QByteArray &linha : t.split('\n')) {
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
        && (QFile::exists(Arquivo(AChave, FProc)) || QFile::exists(Arquivo(AChave, FProcEvento))
            || QFile::exists(Arquivo(AChave, QStringLiteral("-procNFe.xml")))
            || QFile::exists(Arquivo(AChave, QStringLiteral("-procEventoNFe.xml")))))
        e.Estado = kEstadoProcessado;
    return !e.Chave.isEmpty();
}

void TDiarioEnvio::RegistrarEnvio(const TEntradaDiario &AEntrada, const QByteArray &AXMLAssinado)
{
    TEntradaDiario e = AEntrada;
    e.Hora = QDateTime::currentDateTime().toString(Qt::ISODate);
    // one sync for the three files (one for the whole group, inside IniciarGrupo/ConcluirGrupo)
    const QString enviado = e.Chave + FSufixoEnviado;
    if (e.Digest.isEmpty()) {
        Gravar(enviado, AXMLAssinado, false);
    } else {
        // the version of this digest: the same bytes under a second name
        const QString versao = e.Chave + QLatin1Char('-') + DigestParaNome(e.Digest) + FSufixoEnviado;
        Registrar('W', enviado, AXMLAssinado, false);
        Registrar('W', versao, AXMLAssinado, false);
        gravarComDoisNomes(FPasta + enviado, FPasta + versao, AXMLAssinado);
    }
    GravarEstado(e, true);
}

void TDiarioEnvio::AtualizarEstado(const QString &AChave, const QString &AEstado, const QString &ARecibo)
{
    TEntradaDiario e;
    if (!Ler(AChave, e))
        return;
    e.Estado = AEstado;
    if (!ARecibo.isEmpty())
        e.Recibo = ARecibo;
    e.Hora = QDateTime::currentDateTime().toString(Qt::ISODate);
    // not synced: a state lost with the power goes back to one the next send consults about
    GravarEstado(e, false);
}

void TDiarioEnvio::GravarProcessado(const QString &AChave, const QByteArray &ANFeProc)
{
    // the nfeProc on disk is itself the mark of a processed entry (Ler): no second write
    TEntradaDiario e;
    if (!Ler(AChave, e)) {
        e.Chave = AChave;
        e.Estado = kEstadoProcessado;
        e.Hora = QDateTime::currentDateTime().toString(Qt::ISODate);
        GravarEstado(e, false);
    }
    Gravar(AChave + FProc, ANFeProc, true);
}

QByteArray TDiarioEnvio::XMLEnviado(const QString &AChave) const
{
    return lerArquivo(Arquivo(AChave, FSufixoEnviado));
}

QByteArray TDiarioEnvio::XMLEnviadoComDigest(const QString &AChave, const QString &ADigest) const
{
    if (ADigest.trimmed().isEmpty())
        return QByteArray();
    return lerArquivo(Arquivo(AChave, QLatin1Char('-') + DigestParaNome(ADigest) + FSufixoEnviado));
}

QByteArray TDiarioEnvio::NFeProc(const QString &AChave) const
{
    // an earlier release kept every document's under the NF-e's name
    const QString proprio = Arquivo(AChave, FProc);
    return lerArquivo(QFile::exists(proprio) ? proprio : Arquivo(AChave, QStringLiteral("-procNFe.xml")));
}

void TDiarioEnvio::GravarProcEvento(const QString &AId, const QByteArray &AProcEvento)
{
    Gravar(AId + FProcEvento, AProcEvento, true);
    AtualizarEstado(AId, kEstadoProcessado);
}

QByteArray TDiarioEnvio::ProcEvento(const QString &AId) const
{
    const QString proprio = Arquivo(AId, FProcEvento);
    return lerArquivo(QFile::exists(proprio) ? proprio : Arquivo(AId, QStringLiteral("-procEventoNFe.xml")));
}

QList<TEntradaDiario> TDiarioEnvio::Pendentes() const
{
    QList<TEntradaDiario> r;
    const QStringList estados
        = arquivosDaPasta(FPasta, [](const QString &nome) { return nome.endsWith(QLatin1String(".estado"), Qt::CaseInsensitive); });
    for (const QString &nome : estados) {
        TEntradaDiario e;
        if (Ler(nome.left(nome.size() - 7), e) && e.Aberta())
            r.append(e);
    }
    std::sort(r.begin(), r.end(), [](const TEntradaDiario &a, const TEntradaDiario &b) { return a.Hora < b.Hora; });
    return r;
}

bool TDiarioEnvio::OutraChaveDoNumero(const TEntradaDiario &AEntrada, TEntradaDiario &AOutra) const
{
    return OutraChaveDoNumero(Pendentes(), AEntrada, AOutra);
}

bool TDiarioEnvio::OutraChaveDoNumero(const QList<TEntradaDiario> &APendentes, const TEntradaDiario &AEntrada,
                                      TEntradaDiario &AOutra)
{
    for (const TEntradaDiario &e : APendentes) {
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
    if (AEntrada.Modelo != 65 || AEntrada.Lote.isEmpty())
        return {};
    return OutrasDaVenda(Pendentes(), AEntrada);
}

QList<TEntradaDiario> TDiarioEnvio::OutrasDaVenda(const QList<TEntradaDiario> &APendentes, const TEntradaDiario &AEntrada)
{
    QList<TEntradaDiario> r;
    if (AEntrada.Modelo != 65 || AEntrada.Lote.isEmpty())
        return r;
    for (const TEntradaDiario &e : APendentes)
        if (e.Chave != AEntrada.Chave && e.Modelo == 65 && e.CNPJ == AEntrada.CNPJ && e.Lote == AEntrada.Lote
            && (e.Incerta() || (e.Processada() && e.Retida)))
            r.append(e);
    return r;
}

void TDiarioEnvio::Reter(const QString &AChave)
{
    TEntradaDiario e;
    if (!Ler(AChave, e) || e.Retida)
        return;
    e.Retida = true;
    GravarEstado(e, true);
}

void TDiarioEnvio::Fechar(const QString &AChave)
{
    // an empty key would name every file of the folder
    if (AChave.trimmed().isEmpty())
        return;
    // recorded first: the log played back must not bring the entry back
    Registrar('F', AChave, QByteArray(), false);
    for (const QString &nome : arquivosDaPasta(FPasta, [&](const QString &n) { return n.startsWith(AChave, Qt::CaseInsensitive); }))
        if (!nome.endsWith(QLatin1String(".lock")))
            QFile::remove(FPasta + nome);
    Destravar(AChave);
}

bool TDiarioEnvio::AssentarConsulta(const QString &AChave, int ACStat, bool AAutorizado, const QByteArray &AEnvelope)
{
    if (ACStat == 217) {
        AtualizarEstado(AChave, kEstadoNaoRecebido);
        return false;
    }
    if (AAutorizado) {
        GravarProcessado(AChave, AEnvelope);
        return true;
    }
    return false;
}

TDiarioEnvio &TDiariosComponente::Documentos(const QString &APastaPendentes)
{
    if (!FDocumentos || FPastaDocumentos != APastaPendentes) {
        FDocumentos = std::make_unique<TDiarioEnvio>(APastaPendentes, FSufixo, FSigla);
        FPastaDocumentos = APastaPendentes;
    }
    return *FDocumentos;
}

TDiarioEnvio &TDiariosComponente::Eventos(const QString &APastaPendentes)
{
    const QString pasta = APastaPendentes + QStringLiteral("eventos/");
    if (!FEventos || FPastaEventos != pasta) {
        QDir().mkpath(pasta);
        FEventos = std::make_unique<TDiarioEnvio>(pasta, QStringLiteral("-evento.xml"), FSigla);
        FPastaEventos = pasta;
    }
    return *FEventos;
}
