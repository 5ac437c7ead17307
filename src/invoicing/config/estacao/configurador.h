#pragma once
// The station's fiscal configuration run (Atualizar): reads the parameter sets once into the
// configuration value, writes the defaults the row lacks (once: the re-entry their post makes finds
// nothing to write), applies the value to the main thread's NF-e component with its DANFE and mail,
// publishes it to every other instance's configurator (each worker builds and configures its own
// component, swapped under its lease) and starts the status probes only when their channel changed.
// What later subsystems own (CT-e, MDF-e, the slip print, the command-file monitor, skins) is
// reached through the host, whose defaults do nothing.

#include "invoicing/config/configuracao.h"
#include "invoicing/config/estacao/sonda_nfce.h"
#include "shell/principal/tarefas/tarefas.h"

#include <QDateTime>
#include <QImage>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class RIDOzNFe;
class RIDOzCTe;
class RIDOzMDFe;
class RIDOzNFeDANFeRL;
class RIDOzNFeDANFCeFortes;
class RIDOzSAT;
class RIDOzSATExtrato;
class TDFeMailSmtp;
class TImpressaoDANFe;

namespace shell {
class TDMGerais;
}

namespace fiscalconfig {

// The values the rest of the program reads: whether the station emits NFC-e and SAT coupons, the
// decimal masks, the converted logos, the emitter's city, the checkout logo. Written by the run on
// the main thread; the two flags are also read by workers.
struct EstadoEstacaoFiscal {
    std::atomic<bool> vNFCe{false}, vSAT{false};
    int vQtdCasasDecimais = 2, vValorUnCasasDecimais = 2;
    QString vQtdMask = QStringLiteral("#,##0.00"), vValorUnMask = QStringLiteral("#,##0.00");
    QString vCaminhoLogo, vCaminhoMarcaDagua, vCidadeUF;
    QImage vImagemLogo;
};
EstadoEstacaoFiscal& EstacaoFiscal();

// The configuration in force, for the instances the run does not own: each holder configures its
// own component from it (the sale's NFC-e and its receipt, the SAT and its receipt). Null before
// the first run.
std::shared_ptr<const ConfiguracaoFiscal> ConfiguracaoAtual();
void ConfigurarNFCeVenda(RIDOzNFe& nfe);
// A CT-e component of the caller's thread, from the configuration in force.
void ConfigurarCTe(RIDOzCTe& cte);
// An MDF-e component of the caller's thread, from the configuration in force.
void ConfigurarMDFe(RIDOzMDFe& mdfe);
// A mail component of the caller's thread with the station's account (ConfigurarMailSmtp), from the
// configuration in force.
void ConfigurarMail(TDFeMailSmtp& mail);
void ConfigurarReciboNFCe(RIDOzNFeDANFCeFortes& danfce);
void ConfigurarSATVenda(RIDOzSAT& sat);
void ConfigurarReciboSAT(RIDOzSATExtrato& extrato);

// The one lease on the SAT device: a sale holds it while it talks to the device, and the status
// probe waits for it, so a probe never runs while a sale holds the SAT.
std::mutex& ArrendamentoSAT();

// The SAT status text (VerificaStatusSAT) on a component of the caller's thread: empty when the
// station does not use SAT; `falhou` is set when the device could not be asked.
QString VerificaStatusSAT(const ConfiguracaoFiscal& c, bool* falhou = nullptr);

class HostConfiguracaoFiscal {
public:
    virtual ~HostConfiguracaoFiscal() = default;
    // The station has no fiscal row (default: the warning box).
    virtual void Alerta(const QString& texto);
    virtual void Aviso(const QString& texto);
    // The store's certificate picker: the chosen serial number, empty when cancelled. Main thread.
    virtual QString EscolherCertificado() { return {}; }
    // The main window's NFC-e probe (TFrmMenu::SondaNFCe().Iniciar()).
    virtual void IniciarSondaNFCe() {}
    // The SAT probe's answer, on the main thread (into the main window's vMsgSAT).
    virtual void MensagemSAT(const QString& texto) { (void)texto; }
    virtual void ErroSAT(const QString& texto);
    // The desk's command-file monitor; only ever switched on.
    virtual void LigarMonitorNFe() {}
    virtual void AplicarAparencia(const Aparencia& a) { (void)a; }
    virtual void ConfigurarCTe(const ConfigTransporte& t) { (void)t; }
    virtual void ConfigurarMDFe(const ConfigTransporte& t) { (void)t; }
    virtual void ConfigurarBoletos(const QString& pastaLogos, const QString& softwareHouse)
    {
        (void)pastaLogos;
        (void)softwareHouse;
    }
};

class TConfiguradorFiscal {
public:
    explicit TConfiguradorFiscal(shell::TDMGerais& dm, HostConfiguracaoFiscal* host = nullptr);
    ~TConfiguradorFiscal();
    TConfiguradorFiscal(const TConfiguradorFiscal&) = delete;
    TConfiguradorFiscal& operator=(const TConfiguradorFiscal&) = delete;

    // The installation's settings (the tests point them at their stand-ins).
    std::function<InstalacaoFiscal()> instalacao = [] { return InstalacaoFiscal::Ler(); };

    // Adds the run to the module's configuration (after every open, post and scroll of the fiscal
    // parameters once the main window exists) and runs it now.
    void Registrar();
    void Atualizar();

    const ConfiguracaoFiscal& Atual() const { return *atual_; }
    RIDOzNFe& NFe() { return *nfe_; }
    RIDOzNFeDANFeRL& DANFe() { return *danfe_; }
    TDFeMailSmtp& Mail() { return *mail_; }

    // The SAT status probe: one in flight; its answer reaches the host on the main thread.
    shell::TSondaNFCe& SondaSAT() { return sondaSAT_; }
    // Counters of the run's effects (columns and rows written, probes started).
    int Gravacoes() const { return gravacoes_; }
    int SondasNFCe() const { return sondasNFCe_; }
    int SondasSAT() const { return sondasSAT_; }
    int CarregamentosCertificado() const { return carregamentos_; }
    // Why the row's certificate could not be opened when it last changed (naming it); empty when it opened.
    const QString& ErroCertificado() const { return erroCertificado_; }
    // The expiry of the certificate the run loaded (invalid when the row has none or it could not
    // be opened): the expiry watch reads it here rather than opening the file again.
    QDateTime VencimentoCertificado();

private:
    ConfiguracaoFiscal montar();
    bool gravarPadroes(const ConfiguracaoFiscal& c);
    void criarPastas(const ConfiguracaoFiscal& c);
    void aplicarNFCe(const ConfiguracaoFiscal& c, bool mudou);
    void aplicarSAT(const ConfiguracaoFiscal& c, bool mudou);
    void aplicarAparencia(const ConfiguracaoFiscal& c);
    void converterLogos(const ConfiguracaoFiscal& c);
    void publicar(const ConfiguracaoFiscal& c);

    shell::TDMGerais& dm_;
    HostConfiguracaoFiscal padrao_;
    HostConfiguracaoFiscal* host_;
    std::shared_ptr<const ConfiguracaoFiscal> atual_;
    std::unique_ptr<RIDOzNFe> nfe_;
    std::unique_ptr<RIDOzNFeDANFeRL> danfe_;
    std::unique_ptr<TImpressaoDANFe> vinculo_;
    std::unique_ptr<TDFeMailSmtp> mail_;
    shell::TSondaNFCe sondaSAT_;
    bool executando_ = false;
    bool primeira_ = true;
    void carregarCertificado(const ConfiguracaoFiscal& c);
    int gravacoes_ = 0, sondasNFCe_ = 0, sondasSAT_ = 0, carregamentos_ = 0;
    QString erroCertificado_;
    QByteArray logoPdv_;
    QString logoFonte_, marcaFonte_;
    QDateTime logoData_, marcaData_;
    bool monitorLigado_ = false;
    bool pastasFeitas_ = false;
    std::shared_ptr<std::atomic<bool>> vivo_;
};

}  // namespace fiscalconfig
