#pragma once
// RIDOzSAT: the SAT component. Every command to the device is one numbered session; the device's
// library runs on one worker thread of the component while the caller waits, its event loop
// turning, up to the command's time-out. A timed-out command keeps the component busy until the
// library returns, and its late answer is kept.
//
// Never a coupon twice: before a sale or a cancellation reaches the device, an entry (session,
// time, SHA-256 of the data) is written and synced in the device's journal, kept with the station's
// data (one per station and device library, whatever folders the caller sets; an entry an earlier
// release left in the sent-files folder is taken over). While an entry is open
// nothing else is sent: its late answer, else ConsultarNumeroSessao, else ConsultarUltimaSessaoFiscal
// settles it. A registered coupon is handed to the same data when they come again; other data are
// refused naming it; a coupon the device never registered lets the data go once, in a new session.
//
// Session numbers come from the system's random source and never repeat one of this station's last
// 100 (kept in a file). After the device refuses an activation code, no command carrying that code
// (compared by hash) reaches the device until the code changes, so retries cannot lock it.

#include "fiscal/framework/component/dfemail.h"
#include "fiscal/sat/pcncfe.h"
#include "fiscal/sat/pcncfecanc.h"
#include "fiscal/sat/pcnrede.h"
#include "fiscal/sat/satclass.h"
#include "fiscal/sat/satconfig.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

enum RIDOzSATModelo : std::uint8_t { satNenhum, satDinamico_cdecl, satDinamico_stdcall, mfe_Integrador_XML };

// What the SAT component asks of its receipt component (the receipts live in a library above).
class RIDOzSATExtratoBase {
public:
    virtual ~RIDOzSATExtratoBase() = default;
    virtual void ImprimirExtrato(pcnCFe::TCFe *cfe) = 0;
    virtual void ImprimirExtratoResumido(pcnCFe::TCFe *cfe) = 0;
    virtual void ImprimirExtratoCancelamento(pcnCFe::TCFe *cfe, TCFeCanc *canc) = 0;
};

class RIDOzSAT {
public:
    RIDOzSAT();
    ~RIDOzSAT();
    RIDOzSAT(const RIDOzSAT &) = delete;
    RIDOzSAT &operator=(const RIDOzSAT &) = delete;

    // --- settings ---
    RIDOzSATConfig &Config() { return FConfig; }
    RIDOzSATConfigArquivos &ConfigArquivos() { return FConfigArquivos; }
    TRede &Rede() { return FRede; }
    RIDOzSATModelo Modelo() const { return FModelo; }
    void SetModelo(RIDOzSATModelo m);
    QString ModeloStr() const;
    const QString &NomeDLL() const { return FNomeDLL; }
    void SetNomeDLL(const QString &v);
    QString ArqLOG;
    bool ValidarNumeroSessaoResposta = false;
    int NumeroTentativasValidarSessao = 1;
    // Time-outs in milliseconds.
    int TempoLimiteConsulta = 15000;  // ConsultarSAT, ConsultarStatusOperacional
    int TempoLimiteVenda = 60000;     // sale, cancellation and the session queries
    int TempoLimiteOutros = 300000;   // every other command
    int TempoEsperaDiario = 5000;     // a sale or cancellation waits while another program uses the device

    // --- events ---
    std::function<QByteArray()> OnGetcodigoDeAtivacao; // a secret: never logged
    std::function<QByteArray()> OnGetsignAC;
    std::function<void(int &)> OnGetNumeroSessao;
    std::function<void(bool)> OnAguardandoRespostaChange;
    std::function<void(const QString &, bool &)> OnGravarLog;
    std::function<void(int, const QString &)> OnMensagemSEFAZ;

    // --- state ---
    bool Inicializado() const { return FInicializado; }
    void SetInicializado(bool v) { v ? Inicializar() : DesInicializar(); }
    void Inicializar();
    void DesInicializar();
    bool AguardandoResposta() const;
    int numeroSessao() const { return FnumeroSessao; }
    const QString &RespostaComando() const { return FRespostaComando; }
    RIDOzSATResposta &Resposta() { return FResposta; }
    RIDOzSATStatus &Status() { return FStatus; }
    pcnCFe::TCFe &CFe() { return FCFe; }
    TCFeCanc &CFeCanc() { return FCFeCanc; }
    pcnCFe::TLoteCFeCollection &LoteCFe() { return FLoteCFe; }
    TLoteCFeCancCollection &LoteCFeCanc() { return FLoteCFeCanc; }
    // Reads a batch file (<LoteCFe> or <LoteCFeCanc>); with `gravarXml` each document is also saved
    // where a received one would be. False when the file holds no batch.
    bool LerLoteCFe(const QString &arquivo, bool gravarXml);
    const QString PrefixoCFe = QStringLiteral("CFe");
    // The open sale or cancellation entry, when there is one (its session; 0 when none).
    int SessaoPendente() const;
    // The journal of this station and device: the open entry, the recent sessions and the lock that
    // keeps two programs of the station from sending to the device at once.
    QString PastaDiario() const;

    // --- receipts ---
    RIDOzSATExtratoBase *Extrato = nullptr;
    void ImprimirExtrato();
    void ImprimirExtratoResumido();
    void ImprimirExtratoCancelamento();

    // --- mail ---
    TDFeMail *MAIL = nullptr; // not owned; the system attaches none
    // The CF-e's stored XML (generated first when there is none) into the emptied stream.
    bool GravarStream(QIODevice &AStream);
    // The message with the stream attached under its name and the files; raises without MAIL.
    void EnviarEmail(const QString &sPara, const QString &sAssunto, const QStringList &sMensagem,
                     const QStringList &sCC, const QStringList &Anexos, const QByteArray *StreamCFe,
                     const QString &NomeArq);
    // The same with the CF-e attached as "AD" + its ID + ".xml".
    void EnviarEmail(const QString &sPara, const QString &sAssunto, const QStringList &sMensagem,
                     const QStringList &sCC = {}, const QStringList &Anexos = {});

    // --- documents ---
    void InicializaCFe(pcnCFe::TCFe *cfe = nullptr);
    void CFe2CFeCanc();
    bool ValidarDadosVenda(const QByteArray &dadosVenda, QString &msgErro);
    QString CalcCFeNomeArq(const QString &pasta, const QString &nome, const QString &sufixo, const QString &extensao);
    QString CalcCFeCancNomeArq(const QString &pasta, const QString &nome, const QString &sufixo, const QString &extensao);

    // --- device commands: each returns the answer text ---
    QString AssociarAssinatura(const QByteArray &CNPJvalue, const QByteArray &assinaturaCNPJs);
    QString AtivarSAT(int subComando, const QByteArray &CNPJ, int cUF);
    QString AtualizarSoftwareSAT();
    QString BloquearSAT();
    QString DesbloquearSAT();
    QString ComunicarCertificadoICPBRASIL(const QByteArray &certificado);
    QString ConfigurarInterfaceDeRede(const QByteArray &dadosConfiguracao = QByteArray());
    QString ConsultarSAT();
    QString ConsultarStatusOperacional();
    // The device's layout version; above zero `versaoLayout` is the least one accepted.
    double VerificarVersaoSAT(double versaoLayout = 0);
    QString ConsultarNumeroSessao(int cNumeroDeSessao);
    QString ConsultarUltimaSessaoFiscal();
    QString EnviarDadosVenda();
    QString EnviarDadosVenda(const QByteArray &dadosVenda);
    QString CancelarUltimaVenda();
    QString CancelarUltimaVenda(const QByteArray &chave, const QByteArray &dadosCancelamento);
    QByteArray ExtrairLogs();
    QString TesteFimAFim(const QByteArray &dadosVenda);
    QString TrocarCodigoDeAtivacao(const QByteArray &codigoDeAtivacaoOuEmergencia, int opcao, const QByteArray &novoCodigo);

    void DoLog(const QString &linha);

    struct Trabalhador;

private:
    enum class Fiscal { Nao, Venda, Cancelamento };
    struct Pendente {
        int sessao = 0;
        QString comando;
        QString hash;
        QString hora;
        QString chave;
    };

    void IniciaComando(const QString &textoLog, bool usaCodigo);
    void FinalizaComando(const QByteArray &bruta);
    // The same over the answer already decoded (a sale's answer is decoded once).
    void FinalizaComandoTexto(const QString &resposta);
    // Whether a log line goes anywhere: the lines that carry a whole document are built only then.
    bool RegistraLog() const { return OnGravarLog || !ArqLOG.isEmpty(); }
    QByteArray chamar(int tempoLimite, std::function<QByteArray(RIDOzSATClass &)> f);
    // The frame around one library call; `aposAbrir` runs once the session is drawn.
    QString executar(const QString &textoLog, int tempoLimite, bool usaCodigo,
                     std::function<QByteArray(RIDOzSATClass &)> f, const std::function<void()> &aposAbrir = {});
    void conferirExtrato(bool cancelamento) const;
    QString comandoFiscal(Fiscal tipo, const QString &textoLog, const QByteArray &dados, const QByteArray &chave);
    void tratarVenda();
    void tratarCancelamento();
    bool resolverPendente(const QString &hash, Fiscal tipo, QString &resposta);
    std::optional<QString> consultarSessaoPendente(int sessao);
    int sortearSessao();
    void lembrarSessao(int sessao);
    QString arquivoSessoes() const;
    QString arquivoPendente() const;
    std::optional<Pendente> lerPendente() const;
    void gravarPendente(const Pendente &p);
    void apagarPendente();
    void setAguardando(bool v);
    void conferirCodigo();
    QByteArray codigoAtual() const;
    void salvarArquivo(const QString &caminho, const QByteArray &dados, const char *log);

    RIDOzSATConfig FConfig;
    RIDOzSATConfigArquivos FConfigArquivos;
    TRede FRede;
    pcnCFe::TCFe FCFe;
    TCFeCanc FCFeCanc;
    pcnCFe::TLoteCFeCollection FLoteCFe;
    TLoteCFeCancCollection FLoteCFeCanc;
    RIDOzSATResposta FResposta;
    RIDOzSATStatus FStatus;
    RIDOzSATModelo FModelo = satNenhum;
    QString FNomeDLL;
    bool FInicializado = false;
    bool FAguardando = false;
    int FnumeroSessao = 0;
    int FSessaoAVerificar = 0;
    int FErrosSessaoCount = 0;
    bool FUsaCodigo = false;
    QString FRespostaComando;
    QString FComandoLog;
    QByteArray FCodigoRecusadoHash;
    // The journal file this component has made durable (its folder's entry synced): later entries
    // go over it in place with a data sync only.
    QString FDiarioDuravel;
    quint64 FDiarioDispositivo = 0, FDiarioInode = 0;
    std::shared_ptr<Trabalhador> FTrabalhador;
};
