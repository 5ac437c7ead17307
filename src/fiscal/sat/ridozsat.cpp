/*
 * Runs the commands of the SAT device on one worker thread and turns its text answers into state.
 * A command is opened with a session number and, where needed, the activation code; a closure then
 * goes to the worker while the caller waits with a time limit and keeps Qt's events running. Sales
 * and cancellations also write a journal entry before they leave and blank it once their outcome
 * is known, so that a lost answer is looked up and not sent again. FResposta holds the last parsed
 * answer, which methods read right after a command. Inicializar must come before the commands.
 */
#include "fiscal/sat/ridozsat.h"

#include "fiscal/framework/dfeutil.h"
#include "platform/virautil.h"
#include "fiscal/sat/textoxml.h"
#include "platform/cp1252.h"
#include "platform/settings.h"
#include "platform/travaarquivo.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>

#include <condition_variable>
#include <mutex>
#include <thread>

#include <openssl/evp.h>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using VIRaUtil::OnlyNumber;

namespace {

// SHA-256 in hex through OpenSSL (about ten times Qt's own digest on a sale's XML)
QByteArray sha256(const QByteArray &b)
{
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    // EVP_Digest returns 1 on success. The fallback yields the same hex text, so a hash stored in
    // the journal compares equal whichever of the two produced it.
    if (EVP_Digest(b.constData(), static_cast<size_t>(b.size()), md, &n, EVP_sha256(), nullptr) != 1)
        return QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex();
    return QByteArray(reinterpret_cast<const char *>(md), static_cast<qsizetype>(n)).toHex();
}

// The journal's entry is written over its file in place and synced with fdatasync: once the file and its
// folder's entry are on the disk, an entry costs one flush of the file's blocks (no new file, rename or
// folder sync per command). The text is padded with blanks to the file's length, so nothing of an
// earlier entry is left after it. An entry cut short by a crash does not read as an entry; it can only
// be cut before its sync returned, that is before the command left for the device.
constexpr qsizetype kTamanhoEntrada = 512;

// Writes the whole buffer from offset 0. pwrite may write less than asked, so the loop goes on
// from the bytes already done and repeats a call interrupted by a signal. A result of 0 counts as
// failure, since repeating it could go on for ever.
bool escreverTudo(int fd, const QByteArray &dados)
{
    qsizetype feito = 0;
    while (feito < dados.size()) {
        const ssize_t n = ::pwrite(fd, dados.constData() + feito, static_cast<size_t>(dados.size() - feito), feito);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        feito += n;
    }
    return true;
}

// On POSIX systems, syncing a file does not promise that its name in the folder is on the disk.
// Without this a new journal file could be gone after a power cut although its contents were
// flushed.
bool sincronizarPasta(const QString &caminho)
{
    const int d = ::open(QFile::encodeName(QFileInfo(caminho).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d < 0)
        return false;
    const bool ok = ::fsync(d) == 0;
    ::close(d);
    return ok;
}

// Tells by the last three digits whether the device definitely refused. 6010 leaves 10 and gives
// true; 6000 leaves 0 and 6099 leaves 99, and both give false. 99 is the unknown error, after
// which the coupon may exist, so comandoFiscal looks the session up instead of closing the entry.
bool recusaDefinitiva(int codigo)
{
    const int resto = codigo % 1000;
    return resto != 0 && resto != 99;
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// The worker thread: the only thread that calls into the device's library.

struct RIDOzSAT::Trabalhador : RIDOzSATDono {
    // Guards the fields below. During a call the driver reads dll, codigo and sessao without it;
    // that works because the callers change those three only after finding the worker idle.
    std::mutex m;
    std::condition_variable cv;
    std::thread thread;
    std::function<QByteArray(RIDOzSATClass &)> tarefa;
    // temTarefa marks a task not yet taken. ocupado lasts from the hand-over until the library
    // returns, even when the caller has given up. pronto marks a result waiting for the caller,
    // and abandonado sends the result to the late-answer fields instead.
    bool temTarefa = false, ocupado = false, parar = false, pronto = false, abandonado = false;
    QByteArray resultado;
    QString erro;
    bool temErro = false;
    // An answer that came after its caller timed out, kept with its session number.
    // resolverPendente uses it to settle the journal entry without asking the device.
    bool temAtrasada = false;
    int sessaoAtrasada = 0;
    QByteArray atrasada;
    std::unique_ptr<RIDOzSATClass> driver;
    // what the driver reads during one call
    QString dll;
    QByteArray codigo;
    int sessao = 0;

    QString NomeDLL() const override { return dll; }
    QByteArray codigoDeAtivacao() const override { return codigo; }
    int numeroSessao() const override { return sessao; }

    // The shared pointer is taken by value, so the worker and its driver outlive the component
    // when the destructor has to leave the thread behind.
    static void executar(std::shared_ptr<Trabalhador> w)
    {
        std::unique_lock<std::mutex> lk(w->m);
        for (;;) {
            w->cv.wait(lk, [&] { return w->temTarefa || w->parar; });
            // A task already handed over is still run after `parar` is set; the thread ends when
            // none is waiting.
            if (!w->temTarefa)
                return;
            auto f = std::move(w->tarefa);
            w->temTarefa = false;
            RIDOzSATClass *d = w->driver.get();
            // The lock is released for the call into the library. Held, it would keep chamar from
            // noticing its time limit and block AguardandoResposta for as long as the device
            // takes.
            lk.unlock();
            QByteArray r;
            QString e;
            bool falhou = false;
            // An exception that leaves a thread's function ends the program, so all kinds are
            // caught here and carried as text, which chamar throws again in the caller's thread.
            try {
                r = f(*d);
            } catch (const Exception &x) {
                e = x.Message();
                falhou = true;
            } catch (const std::exception &x) {
                e = QString::fromLocal8Bit(x.what());
                falhou = true;
            } catch (...) {
                e = QStringLiteral("Erro desconhecido na biblioteca do SAT");
                falhou = true;
            }
            lk.lock();
            w->ocupado = false;
            // The caller has already thrown its timeout and nobody waits for this result. An
            // answer is kept for later; an error is dropped. `sessao` still belongs to this call,
            // since no command can open before `ocupado` falls.
            if (w->abandonado) {
                w->abandonado = false;
                if (!falhou) {
                    w->temAtrasada = true;
                    w->sessaoAtrasada = w->sessao;
                    w->atrasada = r;
                }
            } else {
                w->resultado = r;
                w->erro = e;
                w->temErro = falhou;
                w->pronto = true;
            }
            w->cv.notify_all();
        }
    }
};

RIDOzSAT::RIDOzSAT() : FConfigArquivos(&FConfig), FTrabalhador(std::make_shared<Trabalhador>())
{
    // The driver keeps a plain pointer back to the worker that owns it. It has to exist before the
    // thread starts, and the basic driver stays in place until SetModelo picks another.
    FTrabalhador->driver = std::make_unique<RIDOzSATClass>(FTrabalhador.get());
    FTrabalhador->thread = std::thread(&Trabalhador::executar, FTrabalhador);
}

RIDOzSAT::~RIDOzSAT()
{
    std::unique_lock<std::mutex> lk(FTrabalhador->m);
    FTrabalhador->parar = true;
    const bool preso = FTrabalhador->ocupado;
    FTrabalhador->cv.notify_all();
    lk.unlock();
    // A library call that never returns must not hold the program's exit: that thread is left to
    // finish (or to end with the process) and keeps the library loaded.
    if (preso)
        FTrabalhador->thread.detach();
    else
        FTrabalhador->thread.join();
}

// Runs one closure on the worker and returns its bytes, or throws its error or a timeout. No other
// call may be in progress: a second hand-over would overwrite the task and its flags, which is why
// callers test AguardandoResposta first.
QByteArray RIDOzSAT::chamar(int tempoLimite, std::function<QByteArray(RIDOzSATClass &)> f)
{
    Trabalhador &w = *FTrabalhador;
    {
        std::lock_guard<std::mutex> lk(w.m);
        w.tarefa = std::move(f);
        w.temTarefa = true;
        w.ocupado = true;
        // Cleared together with the hand-over, so the wait below cannot take an earlier call's
        // result for this one.
        w.pronto = false;
    }
    w.cv.notify_all();
    QElapsedTimer relogio;
    relogio.start();
    for (;;) {
        {
            std::unique_lock<std::mutex> lk(w.m);
            if (w.cv.wait_for(lk, std::chrono::milliseconds(5), [&] { return w.pronto; })) {
                w.pronto = false;
                if (w.temErro)
                    throw ERIDOzSATErro(w.erro);
                return w.resultado;
            }
            // Tested under the same lock as `pronto`, so the worker cannot finish between the test
            // and the mark. Its answer is either returned above or kept as a late one, and is not
            // lost in between.
            if (relogio.elapsed() >= tempoLimite) {
                w.abandonado = true;
                // The limit is shown with a decimal only when it has a fraction of a second: 1500
                // gives 1.5 and 30000 gives 30.
                throw ERIDOzSATErro(QStringLiteral("O SAT não respondeu em %1 segundos (sessão %2).")
                                        .arg(tempoLimite / 1000.0, 0, 'f', tempoLimite % 1000 ? 1 : 0)
                                        .arg(w.sessao));
            }
        }
        // The wait is cut into slices of 5 ms so that the interface goes on working. An event
        // handled here may call the component again; the busy test then refuses a second command.
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

bool RIDOzSAT::AguardandoResposta() const
{
    std::lock_guard<std::mutex> lk(FTrabalhador->m);
    // The two flags cover different spans. FAguardando runs from the opening of a command to the
    // arrival of its answer; `ocupado` stays set after a timeout until the library returns, so
    // nothing new is sent to a device still at work.
    return FAguardando || FTrabalhador->ocupado;
}

void RIDOzSAT::setAguardando(bool v)
{
    if (FAguardando == v)
        return;
    FAguardando = v;
    if (OnAguardandoRespostaChange)
        OnAguardandoRespostaChange(v);
}

// ---------------------------------------------------------------------------------------------------
// Settings and lifecycle

void RIDOzSAT::SetModelo(RIDOzSATModelo m)
{
    if (m == FModelo)
        return;
    if (FInicializado)
        throw ERIDOzSATErro(QStringLiteral("Não é possível mudar o Modelo com o SAT Inicializado"));
    if (m == mfe_Integrador_XML)
        throw ERIDOzSATErro(QStringLiteral("Componente VIRaIntegrador não atribuido a VIRaSAT"));
    // The worker uses the driver through a plain pointer outside the lock, so the driver may be
    // replaced only while no call is running.
    if (AguardandoResposta())
        throw ERIDOzSATErro(QStringLiteral("SAT ocupado!"));
    std::lock_guard<std::mutex> lk(FTrabalhador->m);
    if (m == satDinamico_cdecl || m == satDinamico_stdcall)
        FTrabalhador->driver = std::make_unique<RIDOzSATDinamico>(FTrabalhador.get(), m == satDinamico_stdcall);
    else
        FTrabalhador->driver = std::make_unique<RIDOzSATClass>(FTrabalhador.get());
    FModelo = m;
}

QString RIDOzSAT::ModeloStr() const
{
    std::lock_guard<std::mutex> lk(FTrabalhador->m);
    return FTrabalhador->driver->ModeloStr();
}

void RIDOzSAT::SetNomeDLL(const QString &v)
{
    if (v == FNomeDLL)
        return;
    QString s = v.trimmed();
    // A name ending in a separator is taken for a folder and gets the default file name: /opt/sat/
    // becomes /opt/sat/SAT.DLL. A text of blanks becomes SAT.DLL alone.
    if (s.isEmpty() || s.endsWith(QLatin1Char('/')) || s.endsWith(QLatin1Char('\\')))
        s = s.isEmpty() ? QStringLiteral("SAT.DLL") : s + QStringLiteral("SAT.DLL");
    FNomeDLL = s;
}

void RIDOzSAT::Inicializar()
{
    if (FInicializado)
        return;
    if (FModelo == satNenhum)
        throw ERIDOzSATErro(QStringLiteral("Modelo de SAT não definido"));
    if (AguardandoResposta())
        throw ERIDOzSATErro(QStringLiteral("SAT ocupado!"));
    {
        std::lock_guard<std::mutex> lk(FTrabalhador->m);
        FTrabalhador->dll = FNomeDLL;
    }
    // The library is loaded on the worker thread, where its functions are called later, and under
    // a time limit. A failure is thrown from here, before FInicializado is set.
    chamar(TempoLimiteOutros, [](RIDOzSATClass &d) {
        d.Inicializar();
        return QByteArray();
    });
    DoLog(QStringLiteral("VIRaSAT.Inicializado"));
    FInicializado = true;
    setAguardando(false);
    // With no layout version configured, the device is asked for its own. That sends a status
    // command, so FInicializado has to be true already and the activation code must be available.
    // The argument 0 asks for no minimum version.
    if (FConfig.infCFe_versaoDadosEnt <= Currency())
        FConfig.infCFe_versaoDadosEnt = Currency::fromDouble(VerificarVersaoSAT(0));
}

void RIDOzSAT::DesInicializar()
{
    if (!FInicializado)
        return;
    // While a timed-out call still holds the worker, the library's own shutdown is left out,
    // because the worker could not take the task. The component's state is reset in either case.
    if (!AguardandoResposta())
        chamar(TempoLimiteOutros, [](RIDOzSATClass &d) {
            d.DesInicializar();
            return QByteArray();
        });
    DoLog(QStringLiteral("VIRaSAT.DesInicializado"));
    FInicializado = false;
    FStatus.Clear();
    FResposta.Clear();
    FRede.Clear();
}

void RIDOzSAT::DoLog(const QString &linha)
{
    bool tratado = false;
    // The handler can take the line for itself by setting `tratado`; otherwise the line also goes
    // to ArqLOG. A log file that cannot be opened is passed over, so logging trouble does not stop
    // a command.
    if (OnGravarLog)
        OnGravarLog(linha, tratado);
    if (tratado || ArqLOG.isEmpty())
        return;
    QFile f(ArqLOG);
    if (f.open(QIODevice::Append))
        f.write((QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yy hh:mm:ss:zzz")) + QStringLiteral(" - ") +
                 linha + QStringLiteral("\r\n"))
                    .toUtf8());
}

// ---------------------------------------------------------------------------------------------------
// Sessions and the open fiscal entry

namespace {
const QString kArquivoSessoesSAT = QStringLiteral("/sessoes-sat.txt");
const QString kArquivoPendenteSAT = QStringLiteral("/sat-pendente.json");
} // namespace

QString RIDOzSAT::PastaDiario() const
{
    // the device is known by its library: the same library file is the same device of this station
    const QFileInfo biblioteca(FNomeDLL);
    // The canonical path follows symbolic links, so two links to one library share a journal. It
    // is empty when the file does not exist, and then the absolute path is used.
    const QString caminho = biblioteca.canonicalFilePath().isEmpty() ? biblioteca.absoluteFilePath()
                                                                     : biblioteca.canonicalFilePath();
    // The first 12 hex digits of the path's hash tell apart libraries that have the same file name
    // in different folders.
    const QString nome = biblioteca.completeBaseName() + QLatin1Char('-') + QString::fromLatin1(sha256(caminho.toUtf8()).left(12));
    const QString pasta = QDir(platform::dataDir()).filePath(QStringLiteral("SAT/diario/") + nome);
    QDir().mkpath(pasta);
    return pasta;
}

QString RIDOzSAT::arquivoSessoes() const { return PastaDiario() + kArquivoSessoesSAT; }
QString RIDOzSAT::arquivoPendente() const { return PastaDiario() + kArquivoPendenteSAT; }

int RIDOzSAT::sortearSessao()
{
    QDir().mkpath(FConfigArquivos.PastaEnvio());
    QFile f(arquivoSessoes());
    if (!f.exists())
        f.setFileName(FConfigArquivos.PastaEnvio() + kArquivoSessoesSAT); // the list an earlier release kept
    QList<int> recentes;
    if (f.open(QIODevice::ReadOnly)) {
        for (const QByteArray &l : f.readAll().split('\n'))
            if (!l.trimmed().isEmpty())
                recentes << l.trimmed().toInt();
        f.close();
    }
    int n = 0;
    // `bounded` leaves out its upper limit, so the numbers run from 1 to 999998, the range tested
    // below. At most 100 of them are barred, so a free one turns up quickly.
    do
        n = static_cast<int>(QRandomGenerator::system()->bounded(1, 999999));
    while (recentes.contains(n));
    // The host program may replace the number drawn. Its choice must be in range and not among the
    // recent ones, because a lost answer is looked up by this number and a repeated one could
    // bring back another command's answer.
    if (OnGetNumeroSessao) {
        OnGetNumeroSessao(n);
        if (n < 1 || n > 999998 || recentes.contains(n))
            throw ERIDOzSATErro(
                QStringLiteral("Número de sessão %1 inválido ou já usado nas últimas 100 comunicações com o SAT.").arg(n));
    }
    recentes << n;
    // Keeps a sliding window: the 101st number pushes out the oldest, which may then be drawn
    // again.
    while (recentes.size() > 100)
        recentes.removeFirst();
    QByteArray dados;
    for (int s : recentes)
        dados += QByteArray::number(s) + '\n';
    // Not synced: losing the last numbers in a crash costs little, a sync per command costs much.
    // Written over the old list and cut to its length: a file emptied first is flushed by ext4 at
    // its close, at every command.
    QFile arq(arquivoSessoes());
    // A list that cannot be written stops the command before it is opened, as the next command
    // could otherwise repeat this number.
    if (!arq.open(QIODevice::ReadWrite) || arq.write(dados) != dados.size() || !arq.resize(dados.size()))
        throw ERIDOzSATErro(QStringLiteral("Não foi possível gravar o arquivo de sessões do SAT: ") + arquivoSessoes());
    return n;
}

std::optional<RIDOzSAT::Pendente> RIDOzSAT::lerPendente() const
{
    const QString arquivo = arquivoPendente();
    // An entry an earlier release left in the sent-files folder joins the journal; while the
    // journal holds one it waits there and is taken once that one is settled.
    const QString antigo = FConfigArquivos.PastaEnvio() + kArquivoPendenteSAT;
    // A missing file, one filled with blanks and an entry cut short all come out as an empty
    // object, which means there is no open entry.
    auto ler = [](const QString &caminho) {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object() : QJsonObject();
    };
    QJsonObject o = ler(arquivo);
    if (o.isEmpty() && QFile::exists(antigo)) {
        // the blank journal file gives way to it
        if (!QFile::rename(antigo, arquivo) && !(QFile::remove(arquivo) && QFile::rename(antigo, arquivo)))
            throw ERIDOzSATErro(QStringLiteral("Não foi possível levar o registro do envio ao SAT de ") + antigo +
                                QStringLiteral(" para ") + arquivo + QStringLiteral("; nada foi enviado."));
        o = ler(arquivo);
    }
    if (o.isEmpty())
        return std::nullopt;
    Pendente p;
    p.sessao = o.value(QStringLiteral("sessao")).toInt();
    p.comando = o.value(QStringLiteral("comando")).toString();
    p.hash = o.value(QStringLiteral("sha256")).toString();
    p.hora = o.value(QStringLiteral("hora")).toString();
    p.chave = o.value(QStringLiteral("chave")).toString();
    return p;
}

void RIDOzSAT::gravarPendente(const Pendente &p)
{
    QJsonObject o;
    o[QStringLiteral("sessao")] = p.sessao;
    o[QStringLiteral("comando")] = p.comando;
    o[QStringLiteral("sha256")] = p.hash;
    o[QStringLiteral("hora")] = p.hora;
    o[QStringLiteral("chave")] = p.chave;
    const QString arquivo = arquivoPendente();
    // Forgetting the durable file makes the next attempt sync the file and its folder in full
    // again.
    auto falha = [&] {
        FDiarioDuravel.clear();
        return ERIDOzSATErro(QStringLiteral("Não foi possível gravar o registro do envio ao SAT em ") + arquivo +
                             QStringLiteral("; nada foi enviado."));
    };
    const QByteArray nome = QFile::encodeName(arquivo);
    // Opened without truncation, because the entry is written over the old contents and the file
    // keeps its length.
    const int fd = ::open(nome.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        throw falha();
    struct stat st {};
    QByteArray entrada = QJsonDocument(o).toJson(QJsonDocument::Compact);
    bool ok = ::fstat(fd, &st) == 0;
    if (ok) {
        // An entry of 200 bytes is padded to 512 in a new file, but to 700 in a file that once
        // grew to 700 bytes, so the tail of the longer entry is covered. JSON allows blanks after
        // the object, so the padded text still parses.
        const qsizetype tamanho = std::max<qsizetype>(kTamanhoEntrada, static_cast<qsizetype>(st.st_size));
        if (entrada.size() < tamanho)
            entrada.append(tamanho - entrada.size(), ' ');
        ok = escreverTudo(fd, entrada);
    }
    // a file this component has not made durable (new, or put there by a rename) is synced whole with its folder
    const bool duravel = ok && FDiarioDuravel == arquivo && FDiarioDispositivo == static_cast<quint64>(st.st_dev) &&
                         FDiarioInode == static_cast<quint64>(st.st_ino);
    // The cheaper flush is used only when path, device and inode all match the file synced before.
    // The path alone would miss a file that lerPendente has just moved into its place.
    if (ok)
        ok = duravel ? ::fdatasync(fd) == 0 : (::fsync(fd) == 0 && sincronizarPasta(arquivo));
    if (!ok) // nothing goes to the device: the entry does not stay behind either
        escreverTudo(fd, QByteArray(entrada.size(), ' '));
    ::close(fd);
    if (!ok)
        throw falha();
    // Remembered only after a full success, so a file counts as durable once its sync has really
    // returned.
    FDiarioDuravel = arquivo;
    FDiarioDispositivo = static_cast<quint64>(st.st_dev);
    FDiarioInode = static_cast<quint64>(st.st_ino);
}

// The entry is blanked in place (not synced, as a removal would not be): the file stays for the next one.
void RIDOzSAT::apagarPendente()
{
    // Opened without creating it: when there is no file there is no entry to blank.
    const int fd = ::open(QFile::encodeName(arquivoPendente()).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0)
        escreverTudo(fd, QByteArray(static_cast<qsizetype>(st.st_size), ' '));
    ::close(fd);
}

// Returns 0 when no entry is open; session numbers start at 1, so 0 cannot be mistaken for one.
int RIDOzSAT::SessaoPendente() const
{
    const auto p = lerPendente();
    return p ? p->sessao : 0;
}

QByteArray RIDOzSAT::codigoAtual() const { return OnGetcodigoDeAtivacao ? OnGetcodigoDeAtivacao() : QByteArray(); }

void RIDOzSAT::conferirCodigo()
{
    // What is kept is the hash of the refused code, not the code. As soon as the host supplies a
    // different code the comparison fails and commands go through again, with nothing to reset.
    if (!FCodigoRecusadoHash.isEmpty() && sha256(codigoAtual()) == FCodigoRecusadoHash)
        throw ERIDOzSATErro(QStringLiteral("O SAT recusou o código de ativação informado. Corrija o código de ativação "
                                           "nos parâmetros do SAT antes de tentar de novo (novas tentativas com o mesmo "
                                           "código bloqueariam o equipamento)."));
}

// ---------------------------------------------------------------------------------------------------
// The command frame

void RIDOzSAT::IniciaComando(const QString &textoLog, bool usaCodigo)
{
    // All refusals come before any state is changed, so a command that cannot start leaves the
    // previous answer and session number readable.
    if (!FInicializado)
        throw ERIDOzSATErro(QStringLiteral("VIRaSAT não foi inicializado corretamente"));
    if (AguardandoResposta())
        throw ERIDOzSATErro(QStringLiteral("SAT ocupado!\r\nAguardando resposta da sessão %1").arg(FTrabalhador->sessao));
    if (usaCodigo)
        conferirCodigo();
    FComandoLog = textoLog;
    // Tells FinalizaComandoTexto which session the answer should carry: 0 expects the command's
    // own number, a positive value the session being queried, and -1 turns the check off. Callers
    // that need another value set it after this method, which resets it.
    FSessaoAVerificar = 0;
    FnumeroSessao = sortearSessao();
    FRespostaComando.clear();
    FUsaCodigo = usaCodigo;
    if (RegistraLog())
        DoLog(QStringLiteral("NumeroSessao: ") + QString::number(FnumeroSessao) +
              (textoLog.isEmpty() ? QString() : QStringLiteral(" - Comando: ") + textoLog));
    {
        std::lock_guard<std::mutex> lk(FTrabalhador->m);
        FTrabalhador->sessao = FnumeroSessao;
        // Commands that do not use the code leave it empty, so the code of an earlier command does
        // not reach the driver with them.
        FTrabalhador->codigo = usaCodigo ? codigoAtual() : QByteArray();
        FTrabalhador->dll = FNomeDLL;
    }
    // From here on the component counts as busy. Whoever opened the command has to finish it
    // through FinalizaComandoTexto on every path, errors included, or later commands would be
    // refused.
    setAguardando(true);
}

namespace {
QString decodificarResposta(const QByteArray &b, int pagina)
{
    // 65001 is the Windows number for UTF-8. Latin-1 (28591) and an unset page are read as
    // Windows-1252; any other number is looked up by name, such as CP850, with Windows-1252 again
    // as the fallback for an unknown one.
    if (pagina == 65001)
        return QString::fromUtf8(b);
    if (pagina == 0 || pagina == 1252 || pagina == 28591)
        return Cp1252::decode(b);
    QStringDecoder d(QStringLiteral("CP%1").arg(pagina).toLatin1().constData());
    return d.isValid() ? QString(d.decode(b)) : Cp1252::decode(b);
}
} // namespace

void RIDOzSAT::FinalizaComando(const QByteArray &bruta)
{
    FinalizaComandoTexto(decodificarResposta(bruta, FConfig.PaginaDeCodigo));
}

void RIDOzSAT::FinalizaComandoTexto(const QString &resposta)
{
    FRespostaComando = resposta;
    // Lowered before the answer is examined, because the recovery below opens a new command, which
    // would be refused while this flag is up.
    setAguardando(false);
    FComandoLog.clear();
    if (RegistraLog())
        DoLog(QStringLiteral("NumeroSessao: ") + QString::number(FnumeroSessao) +
              (FRespostaComando.isEmpty() ? QString() : QStringLiteral(" - Resposta:") + FRespostaComando));
    FResposta.SetRetornoStr(FRespostaComando);
    // Codes from 1000 up that end in 001, such as 6001 or 10001, are taken as a refused activation
    // code. Its hash makes conferirCodigo stop later commands until the code changes. Commands
    // sent without the stored code do not count.
    if (FUsaCodigo && FResposta.codigoDeRetorno() >= 1000 && FResposta.codigoDeRetorno() % 1000 == 1)
        FCodigoRecusadoHash = sha256(codigoAtual());
    const int recebida = FResposta.numeroSessao();
    // An empty text comes from a failed call and has no session to compare; a negative
    // FSessaoAVerificar means that the caller does its own check.
    if (!FRespostaComando.isEmpty() && recebida != FnumeroSessao && FSessaoAVerificar >= 0) {
        // The answer to a session query carries the number of the queried session, not of the
        // query. So a difference from FnumeroSessao is expected there, and equality with the
        // queried number means that the answer was recovered.
        if (FSessaoAVerificar != recebida) {
            // Suppose 500 was sent and 321 came back: session 500 is queried under a new number,
            // say 742, and an answer carrying 500 settles it. If yet another number comes, 500 is
            // queried again, not 742.
            const int consultar = FSessaoAVerificar > 0 ? FSessaoAVerificar : FnumeroSessao;
            const QString msg =
                QStringLiteral("ERRO: Sessao retornada pelo SAT [%1], diferente da enviada [%2].").arg(recebida).arg(FnumeroSessao);
            DoLog(QStringLiteral("   ") + msg);
            if (ValidarNumeroSessaoResposta) {
                ++FErrosSessaoCount;
                // The query below comes back through this method, so the counter spans the nested
                // calls and bounds them. With a limit of 3 the fourth mismatch throws.
                if (FErrosSessaoCount > NumeroTentativasValidarSessao) {
                    FErrosSessaoCount = 0;
                    throw ERIDOzSATErro(msg);
                }
                DoLog(QStringLiteral("   Consultando Sessao [%1], tentativa: %2").arg(consultar).arg(FErrosSessaoCount));
                ConsultarNumeroSessao(consultar);
                return;
            }
        } else {
            DoLog(QStringLiteral("   Sessao [%1] recuperada com sucesso").arg(FSessaoAVerificar));
        }
    } else if (FResposta.codigoDeRetorno() == 11003 && FSessaoAVerificar > 0 && FErrosSessaoCount > 0) {
        // The device does not know the session that this recovery asked about. The test on the
        // error count keeps a direct ConsultarNumeroSessao out of this branch, so its caller
        // receives the 11003 as an ordinary answer.
        FErrosSessaoCount = 0;
        throw ERIDOzSATErro(QStringLiteral("ERRO: SAT nao respondeu a sessao [%1]").arg(FSessaoAVerificar));
    }
    FErrosSessaoCount = 0;
    if (OnMensagemSEFAZ && (FResposta.codigoSEFAZ() > 0 || !FResposta.mensagemSEFAZ().isEmpty()))
        OnMensagemSEFAZ(FResposta.codigoSEFAZ(), FResposta.mensagemSEFAZ());
}

QString RIDOzSAT::executar(const QString &textoLog, int tempoLimite, bool usaCodigo,
                           std::function<QByteArray(RIDOzSATClass &)> f, const std::function<void()> &aposAbrir)
{
    IniciaComando(textoLog, usaCodigo);
    QByteArray bruta;
    try {
        // Runs after IniciaComando, whose reset would undo a changed FSessaoAVerificar, and before
        // the device is called. It is inside the try so that an error in it also closes the
        // command.
        if (aposAbrir)
            aposAbrir();
        bruta = chamar(tempoLimite, std::move(f));
    } catch (...) {
        // An empty answer closes the command: the busy flag falls and the session check is
        // skipped. The original error then goes on to the caller.
        FinalizaComando(QByteArray());
        throw;
    }
    // The text is decoded and kept before it is examined, because a session recovery replaces
    // FRespostaComando. The method returns this first answer, while FResposta may hold the one
    // fetched later.
    const QString primeira = decodificarResposta(bruta, FConfig.PaginaDeCodigo);
    FinalizaComandoTexto(primeira);
    return primeira;
}

// ---------------------------------------------------------------------------------------------------
// Documents

void RIDOzSAT::InicializaCFe(pcnCFe::TCFe *cfe)
{
    // A null pointer stands for the component's own coupon. The document is cleared first, so
    // nothing of an earlier sale remains beside the configured issuer data.
    pcnCFe::TCFe &c = cfe ? *cfe : FCFe;
    c.Clear();
    c.ide.CNPJ = FConfig.ide_CNPJ;
    c.ide.tpAmb = FConfig.ide_tpAmb;
    c.ide.numeroCaixa = FConfig.ide_numeroCaixa;
    c.ide.signAC = OnGetsignAC ? QString::fromLatin1(OnGetsignAC()) : QString();
    c.ide.modelo = 59;
    c.Emit.CNPJ = FConfig.emit_CNPJ;
    c.Emit.IE = FConfig.emit_IE;
    c.Emit.IM = FConfig.emit_IM;
    c.Emit.cRegTrib = FConfig.emit_cRegTrib;
    c.Emit.cRegTribISSQN = FConfig.emit_cRegTribISSQN;
    c.Emit.indRatISSQN = FConfig.emit_indRatISSQN;
    c.infCFe.versaoDadosEnt = FConfig.infCFe_versaoDadosEnt;
}

void RIDOzSAT::conferirExtrato(bool cancelamento) const
{
    if (!Extrato)
        throw ERIDOzSATErro(QStringLiteral("Nenhum componente \"VIRaSATExtrato\" associado"));
    // Either document is enough here: a cancellation already loaded, or the sale.
    if (cancelamento && FCFeCanc.infCFe.ID.isEmpty() && FCFe.infCFe.ID.isEmpty())
        throw ERIDOzSATErro(QStringLiteral("Nenhum CFeCanc ou CFe carregado na memória"));
    if (!cancelamento && FCFe.infCFe.ID.isEmpty())
        throw ERIDOzSATErro(QStringLiteral("Nenhum CFe carregado na memória"));
}

void RIDOzSAT::ImprimirExtrato()
{
    conferirExtrato(false);
    Extrato->ImprimirExtrato(&FCFe);
}

void RIDOzSAT::ImprimirExtratoResumido()
{
    conferirExtrato(false);
    Extrato->ImprimirExtratoResumido(&FCFe);
}

void RIDOzSAT::ImprimirExtratoCancelamento()
{
    conferirExtrato(true);
    Extrato->ImprimirExtratoCancelamento(&FCFe, &FCFeCanc);
}

bool RIDOzSAT::GravarStream(QIODevice &AStream)
{
    if (!GravarEmStreamVazio(AStream, FCFe.AsXMLString()))
        throw ERIDOzSATErro(QStringLiteral("O XML do CF-e não foi gravado. ") + MotivoStreamNaoGravado(AStream));
    return true;
}

void RIDOzSAT::EnviarEmail(const QString &sPara, const QString &sAssunto, const QStringList &sMensagem,
                           const QStringList &sCC, const QStringList &Anexos, const QByteArray *StreamCFe,
                           const QString &NomeArq)
{
    if (!MAIL)
        throw ERIDOzSATErro(QStringLiteral("Componente VIRaMail não associado"));
    EnviarEmailDFe(*MAIL, sPara, sAssunto, sMensagem, sCC, Anexos, StreamCFe, NomeArq, {}, {});
}

void RIDOzSAT::EnviarEmail(const QString &sPara, const QString &sAssunto, const QStringList &sMensagem,
                           const QStringList &sCC, const QStringList &Anexos)
{
    if (!MAIL)
        throw ERIDOzSATErro(QStringLiteral("Componente VIRaMail não associado"));
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    GravarStream(b);
    const QByteArray xml = b.data();
    EnviarEmail(sPara, sAssunto, sMensagem, sCC, Anexos, &xml, QStringLiteral("AD") + FCFe.infCFe.ID + QStringLiteral(".xml"));
}

void RIDOzSAT::CFe2CFeCanc()
{
    FCFeCanc.Clear();
    FCFeCanc.infCFe.versao = FCFe.infCFe.versao;
    // chCanc is the sale's ID with the CFe prefix put back. The same prefixed key starts the
    // journal hash of the cancellation, and resolverPendente relies on that form to recognise
    // which coupon is being cancelled.
    FCFeCanc.infCFe.chCanc = PrefixoCFe + FCFe.infCFe.ID;
    FCFeCanc.infCFe.dh = FCFe.ide.dh;
    FCFeCanc.ide.CNPJ = FCFe.ide.CNPJ;
    FCFeCanc.ide.signAC = FCFe.ide.signAC;
    FCFeCanc.ide.numeroCaixa = FCFe.ide.numeroCaixa;
    FCFeCanc.Dest.CNPJCPF = FCFe.Dest.CNPJCPF;
}

bool RIDOzSAT::ValidarDadosVenda(const QByteArray &dadosVenda, QString &msgErro)
{
    msgErro.clear();
    if (FConfig.ArqSchema.isEmpty())
        throw ERIDOzSATErro(QStringLiteral("Config.ArqSchema não informado"));
    if (dadosVenda.trimmed().isEmpty())
        throw ERIDOzSATErro(QStringLiteral("Parâmetro: \"dadosVenda\" não informado"));
    TDFeSSL ssl;
    // Validation needs an XML library even when none is configured for signing, so libxml2 takes
    // the place of xsNone.
    ssl.SetSSLXmlSignLib(FConfig.XmlSignLib() == xsNone ? xsLibXml2 : FConfig.XmlSignLib());
    return ssl.Validar(AnsiString(satxml::NormalizarUTF8(dadosVenda.trimmed())), FConfig.ArqSchema, msgErro);
}

QString RIDOzSAT::CalcCFeNomeArq(const QString &pasta, const QString &nome, const QString &sufixo, const QString &extensao)
{
    // The folder depends on the issuer and the date held in FCFe, and the default name on its ID,
    // so the coupon must be loaded before this is called. The folder is created here, ahead of the
    // write.
    const QString dir = FConfigArquivos.CalcPath(pasta, FCFe.Emit.CNPJ, FCFe.ide.dh);
    QDir().mkpath(dir);
    const QString n = nome.isEmpty() ? FConfigArquivos.PrefixoArqCFe + FCFe.infCFe.ID : nome;
    return dir + n + sufixo + extensao;
}

QString RIDOzSAT::CalcCFeCancNomeArq(const QString &pasta, const QString &nome, const QString &sufixo,
                                     const QString &extensao)
{
    const QString dir = FConfigArquivos.CalcPath(pasta, FCFeCanc.Emit.CNPJ, FCFeCanc.ide.dh);
    QDir().mkpath(dir);
    QString n = nome;
    // Before the device has answered, a cancellation has no ID of its own, so the file is named
    // after the digits of the coupon it cancels.
    if (n.isEmpty())
        n = FConfigArquivos.PrefixoArqCFeCanc +
            (FCFeCanc.infCFe.ID.isEmpty() ? OnlyNumber(FCFeCanc.infCFe.chCanc) : FCFeCanc.infCFe.ID);
    return dir + n + sufixo + extensao;
}

bool RIDOzSAT::LerLoteCFe(const QString &arquivo, bool gravarXml)
{
    FLoteCFe.Clear();
    FLoteCFeCanc.Clear();
    QString texto = satxml::Decodificar(satxml::LerArquivo(arquivo));
    bool canc = false;
    QString abre = QStringLiteral("<LoteCFe>"), fecha = QStringLiteral("</LoteCFe>");
    // The file is treated as a batch of cancellations when neither the opening nor the closing tag
    // of a sales batch appears in it.
    if (!texto.contains(abre) && !texto.contains(fecha)) {
        abre = QStringLiteral("<LoteCFeCanc>");
        fecha = QStringLiteral("</LoteCFeCanc>");
        canc = true;
    }
    const qsizetype ini = texto.indexOf(abre);
    if (ini < 0)
        return false;
    qsizetype fim = texto.indexOf(fecha, ini);
    // Without a closing tag the rest of the text is taken, so the complete documents of a cut file
    // are still read.
    texto = texto.mid(ini + abre.size(), fim < 0 ? -1 : fim - ini - abre.size());
    const QString fimDoc = canc ? QStringLiteral("</CFeCanc>") : QStringLiteral("</CFe>");
    // Each pass cuts the text after the first closing tag, so it gets shorter and the loop ends.
    // Whatever follows the last complete document is left out.
    while (texto.contains(fimDoc)) {
        const qsizetype p = texto.indexOf(fimDoc) + fimDoc.size();
        const QByteArray doc = texto.left(p).trimmed().toUtf8();
        texto = texto.mid(p).trimmed();
        if (canc) {
            TCFeCanc *c = FLoteCFeCanc.Add();
            c->SetXMLString(doc);
            if (gravarXml) {
                // The path helper reads FCFeCanc, not the batch, so the fields it needs are copied
                // there. Afterwards FCFeCanc holds just these fields of the last document, and
                // what it held before is gone.
                FCFeCanc.Clear();
                FCFeCanc.Emit.CNPJ = c->Emit.CNPJ;
                FCFeCanc.ide.dh = c->ide.dh;
                FCFeCanc.infCFe.ID = c->infCFe.ID;
                FCFeCanc.infCFe.chCanc = c->infCFe.chCanc;
                satxml::GravarArquivo(CalcCFeCancNomeArq(FConfigArquivos.PastaCFeCancelamento(), QString(), QString(),
                                                         QStringLiteral(".xml")),
                                      doc);
            }
        } else {
            pcnCFe::TCFe *c = FLoteCFe.Add();
            c->SetXMLString(doc);
            if (gravarXml) {
                // As with cancellations, the component's own coupon is overwritten to build the
                // file name; a sale held in FCFe does not survive a batch read with gravarXml on.
                FCFe.Clear();
                FCFe.Emit.CNPJ = c->Emit.CNPJ;
                FCFe.ide.dh = c->ide.dh;
                FCFe.infCFe.ID = c->infCFe.ID;
                satxml::GravarArquivo(CalcCFeNomeArq(FConfigArquivos.PastaCFeVenda(), QString(), QString(), QStringLiteral(".xml")),
                                      doc);
            }
        }
    }
    return true;
}

void RIDOzSAT::salvarArquivo(const QString &caminho, const QByteArray &dados, const char *log)
{
    satxml::GravarArquivo(caminho, dados);
    DoLog(QString::fromUtf8(log) + caminho);
}

void RIDOzSAT::tratarVenda()
{
    // The coupon comes as Base64 in position 6, so at least seven fields are needed. Any other
    // code or a shorter answer leaves FCFe untouched.
    if (FResposta.codigoDeRetorno() != 6000 || FResposta.RetornoLst().size() <= 6)
        return;
    QByteArray xml = QByteArray::fromBase64(FResposta.RetornoLst()[6].toLatin1());
    // An XML declaration is put in front when the device sent none.
    const qsizetype a = xml.indexOf("<?");
    if (a < 0 || xml.indexOf("?>", a) < 0)
        xml.prepend(satxml::kDeclaracaoUTF8);
    FCFe.SetXMLString(xml);
    if (FConfigArquivos.SalvarCFe)
        salvarArquivo(CalcCFeNomeArq(FConfigArquivos.PastaCFeVenda(), QString(), QString(), QStringLiteral(".xml")),
                      FCFe.XMLOriginal(), "  Gravando XML Venda recebido: ");
}

void RIDOzSAT::tratarCancelamento()
{
    if (FResposta.codigoDeRetorno() != 7000 || FResposta.RetornoLst().size() <= 6)
        return;
    // Loads the returned cancellation before the file name is worked out, because the name and the
    // folder come from the fields of FCFeCanc.
    FCFeCanc.SetXMLString(QByteArray::fromBase64(FResposta.RetornoLst()[6].toLatin1()));
    if (FConfigArquivos.SalvarCFeCanc)
        salvarArquivo(CalcCFeCancNomeArq(FConfigArquivos.PastaCFeCancelamento(), QString(), QString(),
                                         QStringLiteral(".xml")),
                      FCFeCanc.XMLOriginal(), "  Gravando XML Cancelamento recebido: ");
}

// ---------------------------------------------------------------------------------------------------
// Sales and cancellations: never a coupon twice

std::optional<QString> RIDOzSAT::consultarSessaoPendente(int sessao)
{
    // Gives the answer found for the session, or nothing when the device could not settle the
    // question. 11003 counts as an answer too: the device does not know that session. An error
    // moves on to the second question, unless the library is still busy, when a further command
    // would be refused anyway.
    try {
        const QString r = ConsultarNumeroSessao(sessao);
        if (FResposta.numeroSessao() == sessao || FResposta.codigoDeRetorno() == 11003)
            return r;
    } catch (const ERIDOzSATErro &) {
        if (AguardandoResposta())
            throw;
    }
    try {
        // The second question compares the device's last fiscal session with the one sought. If
        // they differ, a text in the shape of a device answer with code 11003 is made up, so that
        // the caller can parse it like a real one.
        const QString r = ConsultarUltimaSessaoFiscal();
        if (FResposta.numeroSessao() == sessao)
            return r;
        // Nothing went to the device after that session: when the device's last fiscal session is
        // another one, that sale or cancellation was never registered.
        if (FResposta.codigoDeRetorno() == 11003 || (FResposta.numeroSessao() > 0 && FResposta.codigoDeRetorno() % 1000 == 0))
            return QStringLiteral("%1|11003|Sessão não registrada pelo SAT||").arg(FnumeroSessao);
    } catch (const ERIDOzSATErro &) {
        if (AguardandoResposta())
            throw;
    }
    return std::nullopt;
}

bool RIDOzSAT::resolverPendente(const QString &hash, Fiscal tipo, QString &resposta)
{
    // False means that nothing stands in the way and the new command may be sent; true means that
    // `resposta` already holds its answer. An exception means that it must not be sent now.
    const auto p = lerPendente();
    if (!p)
        return false;
    std::optional<QString> r;
    {
        std::lock_guard<std::mutex> lk(FTrabalhador->m);
        // A late answer kept by the worker is tried first, when its session matches the entry. It
        // is taken out of store at once, and counts only if it parses to the same session with a
        // code from 1000 up that does not end in 099 or another 99 at the last three digits.
        if (FTrabalhador->temAtrasada && FTrabalhador->sessaoAtrasada == p->sessao) {
            const QString t = decodificarResposta(FTrabalhador->atrasada, FConfig.PaginaDeCodigo);
            FTrabalhador->temAtrasada = false;
            // Parsed into a separate object, so that an answer found unusable does not replace the
            // component's current one.
            RIDOzSATResposta teste;
            teste.SetRetornoStr(t);
            if (teste.numeroSessao() == p->sessao && teste.codigoDeRetorno() % 1000 != 99 && teste.codigoDeRetorno() >= 1000)
                r = t;
        }
    }
    if (r)
        DoLog(QStringLiteral("   Resposta atrasada da sessao [%1] recebida").arg(p->sessao));
    else
        r = consultarSessaoPendente(p->sessao);
    // Undecided: the entry stays in the journal, so the next sale or cancellation starts by asking
    // about this session again.
    if (!r)
        throw ERIDOzSATErro(QStringLiteral("O SAT ainda não confirmou o envio da sessão %1 (%2, %3). Nada foi enviado de "
                                           "novo; verifique o SAT e tente outra vez.")
                                .arg(p->sessao)
                                .arg(p->comando, p->hora));
    // Installed as if it had just arrived, because tratarVenda and tratarCancelamento read the
    // document from FResposta.
    FRespostaComando = *r;
    FResposta.SetRetornoStr(*r);
    const int codigo = FResposta.codigoDeRetorno();
    // Only 6000 or 7000 under the very session of the entry proves a registered document. A
    // refusal such as 6010, or the 11003 text, closes the entry and lets the new data go out.
    const bool registrado = FResposta.numeroSessao() == p->sessao && (codigo == 6000 || codigo == 7000);
    if (!registrado) {
        DoLog(QStringLiteral("   Sessao [%1] nao registrada pelo SAT; os dados serao enviados").arg(p->sessao));
        apagarPendente();
        return false;
    }
    const bool venda = codigo == 6000;
    const bool mesmoTipo = venda == (tipo == Fiscal::Venda);
    // The same kind and the same hash mean that the caller is repeating the command whose answer
    // was lost. It gets that answer, and no second coupon is issued.
    if (mesmoTipo && p->hash == hash) {
        DoLog(QStringLiteral("   Sessao [%1] recuperada com sucesso").arg(p->sessao));
        if (venda)
            tratarVenda();
        else
            tratarCancelamento();
        // Blanked after the document has been loaded and stored: if that step throws, the entry
        // remains and the next attempt recovers the coupon again.
        apagarPendente();
        resposta = *r;
        return true;
    }
    if (venda) {
        tratarVenda();
        // The coupon the device issued may be cancelled: that cancellation goes through.
        if (tipo == Fiscal::Cancelamento && hash.startsWith(PrefixoCFe + FCFe.infCFe.ID + QLatin1Char('|'))) {
            // The sale's entry has served its purpose, and the cancellation about to be sent
            // writes its own.
            apagarPendente();
            return false;
        }
        // The entry stays open on purpose. It is closed by repeating the sale with the same data
        // or by cancelling the coupon, whose key travels with the exception; until then other
        // sales stop here.
        throw ERIDOzSATCupomRetido(QStringLiteral("O SAT já emitiu o CF-e %1 (sessão %2) para uma venda com outros dados. "
                                                  "Conclua aquela venda ou cancele esse cupom antes de enviar outra.")
                                       .arg(FCFe.infCFe.ID)
                                       .arg(p->sessao),
                                   PrefixoCFe + FCFe.infCFe.ID);
    }
    // The registered document is a cancellation that this call did not ask for. It is stored and
    // its entry closed; a sale may then proceed, while another cancellation is told what has
    // already been cancelled.
    tratarCancelamento();
    apagarPendente();
    if (tipo == Fiscal::Cancelamento)
        throw ERIDOzSATErro(QStringLiteral("O SAT já cancelou o CF-e %1 na sessão %2 com outros dados de cancelamento.")
                                .arg(FCFeCanc.infCFe.chCanc)
                                .arg(p->sessao));
    return false;
}

QString RIDOzSAT::comandoFiscal(Fiscal tipo, const QString &textoLog, const QByteArray &dados, const QByteArray &chave)
{
    const bool venda = tipo == Fiscal::Venda;
    // the key goes in front so that a cancellation entry names the coupon it cancels
    const QString hash = venda ? QString::fromLatin1(sha256(dados))
                               : QString::fromLatin1(chave) + QLatin1Char('|') + QString::fromLatin1(sha256(chave + '|' + dados));
    // Tested here as well as in IniciaComando, because resolverPendente may send queries of its
    // own before the command is opened.
    if (!FInicializado)
        throw ERIDOzSATErro(QStringLiteral("VIRaSAT não foi inicializado corretamente"));
    if (AguardandoResposta())
        throw ERIDOzSATErro(QStringLiteral("SAT ocupado!\r\nAguardando resposta da sessão %1").arg(FTrabalhador->sessao));
    // one program of the station at a time reads and writes the device's journal (an advisory lock:
    // given back when its process ends, and no sync of its own before every command)
    TravaArquivo trava(PastaDiario() + QStringLiteral("/sat.lock"));
    // Held until the method returns, so the lookup of an old entry, the new entry and the device's
    // answer form one unit for the other programs of the station.
    if (!trava.Tomar(TempoEsperaDiario))
        throw ERIDOzSATErro(QStringLiteral("O SAT está atendendo outro programa desta estação. Aguarde e tente novamente."));
    QString recuperada;
    if (resolverPendente(hash, tipo, recuperada))
        return recuperada;

    // A cancellation's file is named after the coupon and can be saved now. A sale's file name
    // contains the session number, so it is saved after the command has been opened.
    if (!venda && FConfigArquivos.SalvarEnvio) {
        const QString caminho = CalcCFeCancNomeArq(FConfigArquivos.PastaEnvio(), QString(), QStringLiteral("-env"),
                                                   QStringLiteral(".xml"));
        salvarArquivo(caminho, dados, "  Gravando XML Cancelamento enviado: ");
    }
    IniciaComando(textoLog, true);
    FSessaoAVerificar = -1; // the session of a fiscal answer is checked below, whatever the setting
    // Copied because the queries sent by resolverPendente open commands of their own and change
    // FnumeroSessao.
    const int enviada = FnumeroSessao;
    QByteArray bruta;
    try {
        Pendente p;
        p.sessao = enviada;
        p.comando = venda ? QStringLiteral("EnviarDadosVenda") : QStringLiteral("CancelarUltimaVenda");
        p.hash = hash;
        p.hora = QDateTime::currentDateTime().toString(Qt::ISODate);
        p.chave = QString::fromLatin1(chave);
        // Must succeed before the device is called. If the program dies during the call, this
        // entry is what makes the next run ask about the session instead of sending the sale
        // again.
        gravarPendente(p);
        if (venda && FConfigArquivos.SalvarEnvio) {
            // The session number is padded to six digits, so 742 appears as 000742 after the time
            // stamp.
            const QString nome = FConfigArquivos.PrefixoArqCFe +
                                 QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")) +
                                 QLatin1Char('-') + QString::number(enviada).rightJustified(6, QLatin1Char('0'));
            salvarArquivo(CalcCFeNomeArq(FConfigArquivos.PastaEnvio(), nome, QStringLiteral("-env"), QStringLiteral(".xml")),
                          dados, "  Gravando XML Venda enviado: ");
        }
        DoLog(QStringLiteral("  Inicio do Envio"));
        QElapsedTimer t;
        t.start();
        // The closure holds copies of the data because it may go on running in the worker after a
        // timeout has ended this method.
        bruta = chamar(TempoLimiteVenda, [venda, dados, chave](RIDOzSATClass &d) {
            return venda ? d.EnviarDadosVenda(dados) : d.CancelarUltimaVenda(chave, dados);
        });
        DoLog(QStringLiteral("  Tempo de Processamento: %1 segundos").arg(t.elapsed() / 1000.0, 0, 'f', 3));
    } catch (const ERIDOzSATErro &e) {
        FinalizaComando(QByteArray());
        // After a failure the device is asked at once whether it registered the session. After a
        // timeout the worker is still busy, so this is skipped and the open entry is settled by a
        // later call, perhaps from the late answer.
        if (!AguardandoResposta() && lerPendente()) {
            QString r;
            try {
                // True turns the failure into the recovered answer. False means that the session
                // was not registered; the first error is still thrown and nothing is sent again
                // from here. An error of the lookup itself is dropped in favour of the first one.
                if (resolverPendente(hash, tipo, r))
                    return r;
            } catch (const ERIDOzSATErro &) {
            }
        }
        throw;
    } catch (...) {
        FinalizaComando(QByteArray());
        throw;
    }
    const QString primeira = decodificarResposta(bruta, FConfig.PaginaDeCodigo);
    FinalizaComandoTexto(primeira);
    const int codigo = FResposta.codigoDeRetorno();
    // The answer is believed only if it carries the session sent and a code from 1000 up;
    // otherwise it may belong to another command.
    if (FResposta.numeroSessao() == enviada && codigo >= 1000) {
        if (codigo == (venda ? 6000 : 7000)) {
            // The coupon is loaded and saved before the entry is blanked, so an error while saving
            // leaves the session open for recovery.
            venda ? tratarVenda() : tratarCancelamento();
            apagarPendente();
            return primeira;
        }
        // A definite refusal produced no coupon, so the entry is closed and the caller may correct
        // the data and send again.
        if (recusaDefinitiva(codigo)) {
            apagarPendente();
            return primeira;
        }
    }
    // Another session's answer, an unreadable one or an unknown error: the device may have issued
    // the coupon. Fetched again now; when that cannot settle it the entry stays open.
    DoLog(QStringLiteral("   Resposta da sessao [%1] nao confirmada; consultando o SAT").arg(enviada));
    QString r;
    if (resolverPendente(hash, tipo, r))
        return r;
    if (lerPendente())
        throw ERIDOzSATErro(QStringLiteral("O SAT não confirmou a sessão %1.").arg(enviada));
    // Reached when the lookup showed that the session was not registered. The first answer is
    // returned as text, while FResposta holds the one from the lookup.
    return primeira;
}

QString RIDOzSAT::EnviarDadosVenda() { return EnviarDadosVenda(FCFe.GerarXML(true)); }

QString RIDOzSAT::EnviarDadosVenda(const QByteArray &dadosVenda)
{
    // Trimmed before hashing, so blanks around the XML do not make a repeated sale look like a
    // different one.
    const QByteArray dados = dadosVenda.trimmed();
    // the sale's whole text goes into the log line only when there is a log
    const QString textoLog =
        RegistraLog() ? QStringLiteral("EnviarDadosVenda( ") + QString::fromUtf8(dados) + QStringLiteral(" )") : QString();
    if (dados.isEmpty())
        throw ERIDOzSATErro(QStringLiteral("Parâmetro: \"dadosVenda\" não informado"));
    // The hash is taken over these converted bytes, the same ones the device receives.
    const QByteArray utf8 = satxml::DeclaraUTF8(dados) ? dados : satxml::NormalizarUTF8(dados);
    return comandoFiscal(Fiscal::Venda, textoLog, utf8, QByteArray());
}

QString RIDOzSAT::CancelarUltimaVenda()
{
    // Builds the cancellation from the coupon in FCFe, which must be the sale to cancel: the one
    // just issued or one loaded from its file.
    CFe2CFeCanc();
    const QByteArray dados = FCFeCanc.GerarXML(true);
    return CancelarUltimaVenda(FCFeCanc.infCFe.chCanc.toLatin1(), dados);
}

QString RIDOzSAT::CancelarUltimaVenda(const QByteArray &chaveIn, const QByteArray &dadosIn)
{
    const QString textoLog = QStringLiteral("CancelarUltimaVenda( ") + QString::fromLatin1(chaveIn) + QStringLiteral(", ") +
                             QString::fromUtf8(dadosIn) + QStringLiteral(" )");
    const QByteArray chave = chaveIn.trimmed();
    if (chave.isEmpty())
        throw ERIDOzSATErro(QStringLiteral("Parâmetro: \"chave\" não informado"));
    const QByteArray dados = dadosIn.trimmed();
    if (dados.isEmpty())
        throw ERIDOzSATErro(QStringLiteral("Parâmetro: \"dadosCancelamento\" não informado"));
    // Brought to UTF-8 in the same way as a sale, so the journal's hash covers what is really
    // sent.
    const QByteArray utf8 = satxml::DeclaraUTF8(dados) ? dados : satxml::NormalizarUTF8(dados);
    return comandoFiscal(Fiscal::Cancelamento, textoLog, utf8, chave);
}

// ---------------------------------------------------------------------------------------------------
// The other commands

QString RIDOzSAT::AssociarAssinatura(const QByteArray &CNPJvalue, const QByteArray &assinaturaCNPJs)
{
    // Punctuation is dropped, so a CNPJ typed with dots, slash and hyphen reaches the device as
    // digits.
    const QByteArray cnpj = OnlyNumber(QString::fromLatin1(CNPJvalue)).toLatin1();
    return executar(QStringLiteral("AssociarAssinatura( %1, %2 )").arg(QString::fromLatin1(cnpj), QString::fromLatin1(assinaturaCNPJs)),
                    TempoLimiteOutros, true, [cnpj, assinaturaCNPJs](RIDOzSATClass &d) {
                        return d.AssociarAssinatura(cnpj, assinaturaCNPJs);
                    });
}

QString RIDOzSAT::AtivarSAT(int subComando, const QByteArray &CNPJ, int cUF)
{
    const QByteArray cnpj = OnlyNumber(QString::fromLatin1(CNPJ)).toLatin1();
    return executar(QStringLiteral("AtivarSAT( %1, %2, %3 )").arg(subComando).arg(QString::fromLatin1(cnpj)).arg(cUF),
                    TempoLimiteOutros, true,
                    [=](RIDOzSATClass &d) { return d.AtivarSAT(subComando, cnpj, cUF); });
}

QString RIDOzSAT::AtualizarSoftwareSAT()
{
    return executar(QStringLiteral("AtualizarSoftwareSAT"), TempoLimiteOutros, true,
                    [](RIDOzSATClass &d) { return d.AtualizarSoftwareSAT(); });
}

QString RIDOzSAT::BloquearSAT()
{
    return executar(QStringLiteral("BloquearSAT"), TempoLimiteOutros, true, [](RIDOzSATClass &d) { return d.BloquearSAT(); });
}

QString RIDOzSAT::DesbloquearSAT()
{
    return executar(QStringLiteral("DesbloquearSAT"), TempoLimiteOutros, true,
                    [](RIDOzSATClass &d) { return d.DesbloquearSAT(); });
}

QString RIDOzSAT::ComunicarCertificadoICPBRASIL(const QByteArray &certificado)
{
    return executar(QStringLiteral("ComunicarCertificadoICPBRASIL( ") + QString::fromLatin1(certificado) + QStringLiteral(" )"),
                    TempoLimiteOutros, true,
                    [certificado](RIDOzSATClass &d) { return d.ComunicarCertificadoICPBRASIL(certificado); });
}

QString RIDOzSAT::ConfigurarInterfaceDeRede(const QByteArray &dadosConfiguracao)
{
    QByteArray dados = dadosConfiguracao;
    // Given XML is loaded into FRede and sent byte for byte as it came; without it, the settings
    // already in FRede are written out and sent.
    if (!dados.trimmed().isEmpty())
        FRede.SetXMLString(dados);
    else
        dados = FRede.GetXMLString();
    QString log = QString::fromUtf8(dados);
    // Hides the contents of the three secret fields in the log text only; the device gets `dados`
    // unchanged. The back-reference makes the closing tag match the opening one, so abc inside
    // `senha` is logged as six asterisks.
    static const QRegularExpression segredo(QStringLiteral("<(codigo|senha|proxy_senha)>[^<]*</\\1>"));
    log.replace(segredo, QStringLiteral("<\\1>******</\\1>"));
    return executar(QStringLiteral("ConfigurarInterfaceDeRede( ") + log + QStringLiteral(" )"), TempoLimiteOutros, true,
                    [dados](RIDOzSATClass &d) { return d.ConfigurarInterfaceDeRede(dados); });
}

QString RIDOzSAT::ConsultarSAT()
{
    return executar(QStringLiteral("ConsultarSAT"), TempoLimiteConsulta, false, [](RIDOzSATClass &d) { return d.ConsultarSAT(); });
}

QString RIDOzSAT::ConsultarStatusOperacional()
{
    const QString r = executar(QStringLiteral("ConsultarStatusOperacional"), TempoLimiteConsulta, true,
                               [](RIDOzSATClass &d) { return d.ConsultarStatusOperacional(); });
    // Refreshes the LAN part of FRede from the status answer. Position 12 is the last one read,
    // hence the test for more than 12 fields; interface type, Wi-Fi and proxy settings stay as
    // they were.
    if (FResposta.codigoDeRetorno() == 10000) {
        const QStringList &f = FResposta.RetornoLst();
        if (f.size() > 12) {
            bool ok = false;
            FRede.tipoLan = StrToTipoLan(ok, f[6]);
            FRede.lanIP = f[7];
            FRede.lanMask = f[9];
            FRede.lanGW = f[10];
            FRede.lanDNS1 = f[11];
            FRede.lanDNS2 = f[12];
        }
        FStatus.Decodificar(f);
    }
    return r;
}

double RIDOzSAT::VerificarVersaoSAT(double versaoLayout)
{
    ConsultarStatusOperacional();
    if (FResposta.codigoDeRetorno() != 10000)
        throw ERIDOzSATErro(QStringLiteral("VerificarVersaoSAT: Erro ao ConsultarStatusOperacional"));
    bool ok = false;
    double versao = QString(FStatus.VER_LAYOUT).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok)
        versao = -1;
    if (versao <= 0)
        throw ERIDOzSATErro(QStringLiteral("VerificarVersaoSAT: Falha ao ler versão do SAT"));
    // With versaoLayout 0, as Inicializar passes, any positive version is accepted.
    if (versaoLayout > 0 && versao < versaoLayout)
        throw ERIDOzSATErro(QStringLiteral("VerificarVersaoSAT: SAT não suporta a versão [%1]")
                                .arg(QString::number(versaoLayout, 'f', 6)));
    return versao;
}

QString RIDOzSAT::ConsultarNumeroSessao(int cNumeroDeSessao)
{
    // The last argument runs once the command is open and records which session is wanted, so an
    // answer carrying that number is accepted instead of being reported as a mismatch.
    return executar(QStringLiteral("ConsultarNumeroSessao( %1 )").arg(cNumeroDeSessao), TempoLimiteVenda, true,
                    [cNumeroDeSessao](RIDOzSATClass &d) { return d.ConsultarNumeroSessao(cNumeroDeSessao); },
                    [this, cNumeroDeSessao] { FSessaoAVerificar = cNumeroDeSessao; });
}

QString RIDOzSAT::ConsultarUltimaSessaoFiscal()
{
    // The number of the device's last fiscal session is not known beforehand, so the check is
    // turned off; callers compare the session themselves.
    return executar(QStringLiteral("ConsultarUltimaSessaoFiscal"), TempoLimiteVenda, true,
                    [](RIDOzSATClass &d) { return d.ConsultarUltimaSessaoFiscal(); }, [this] { FSessaoAVerificar = -1; });
}

QByteArray RIDOzSAT::ExtrairLogs()
{
    // The log comes as Base64 in position 5 of a 15000 answer. Any other answer gives an empty
    // array, and the reason can then be read from FResposta.
    executar(QStringLiteral("ExtrairLogs"), TempoLimiteOutros, true, [](RIDOzSATClass &d) { return d.ExtrairLogs(); });
    if (FResposta.RetornoLst().size() > 5 && FResposta.codigoDeRetorno() == 15000)
        return QByteArray::fromBase64(FResposta.RetornoLst()[5].toLatin1());
    return QByteArray();
}

QString RIDOzSAT::TesteFimAFim(const QByteArray &dadosVenda)
{
    const QString primeira = executar(
        QStringLiteral("TesteFimAFim(") + QString::fromUtf8(dadosVenda) + QStringLiteral(" )"), TempoLimiteOutros, true,
        [dadosVenda](RIDOzSATClass &d) { return d.TesteFimAFim(dadosVenda); },
        [this, &dadosVenda] {
            // Runs after the session number has been drawn, because the file name contains it, and
            // before the call, so the XML is on disk even if the device fails. Capturing by
            // reference is enough for this step, which runs inside executar; the device's closure
            // keeps a copy.
            if (!FConfigArquivos.SalvarEnvio)
                return;
            const QString nome = FConfigArquivos.PrefixoArqCFe +
                                 QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")) + QLatin1Char('-') +
                                 QString::number(FnumeroSessao).rightJustified(6, QLatin1Char('0'));
            salvarArquivo(CalcCFeNomeArq(FConfigArquivos.PastaEnvio(), nome, QStringLiteral("-teste-env"), QStringLiteral(".xml")),
                          dadosVenda, "  Gravando XML TesteFimAFim enviado: ");
        });
    if (FResposta.codigoDeRetorno() == 9000 && FResposta.RetornoLst().size() > 5) {
        // The test document replaces whatever coupon was in FCFe. Unlike a sale's answer, it
        // carries the document in position 5.
        FCFe.SetXMLString(QByteArray::fromBase64(FResposta.RetornoLst()[5].toLatin1()));
        if (FConfigArquivos.SalvarCFe)
            salvarArquivo(CalcCFeNomeArq(FConfigArquivos.PastaCFeVenda(), QString(), QStringLiteral("-teste"),
                                         QStringLiteral(".xml")),
                          FCFe.XMLOriginal(), "  Gravando XML TesteFimAFim recebido: ");
    }
    return primeira;
}

QString RIDOzSAT::TrocarCodigoDeAtivacao(const QByteArray &codigo, int opcao, const QByteArray &novoCodigo)
{
    // The stored code is used only when no code is given. A given code travels as an argument, so
    // the check against the refused code is skipped for it. The log line names the option and
    // neither of the codes.
    const QString r = executar(QStringLiteral("TrocarCodigoDeAtivacao(%1 )").arg(opcao), TempoLimiteOutros, codigo.isEmpty(),
                               [codigo, opcao, novoCodigo](RIDOzSATClass &d) {
                                   return d.TrocarCodigoDeAtivacao(codigo, opcao, novoCodigo);
                               });
    return r;
}
