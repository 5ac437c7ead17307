#pragma once
// The main window: the menu built from its rows (QActions named by component), the toolbar, the
// status bar, the store selector and the clock. Every command checks its right where it runs, so
// menu, toolbar and pop-up are gated alike. What later subsystems own (cash state, drawer, fiscal
// configuration) sits behind HostMenu, whose defaults do nothing.

#include "shell/principal/tarefas/tarefas.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <map>

class QMdiArea;
class QLabel;
class QComboBox;
class QTimer;
class QFontMetrics;
class QDateTime;
class QToolBar;
class QShortcut;

namespace platform {
class ControleAcesso;
}

namespace shell {

class TDMGerais;
class TProtecaoTela;
class AvisoBarra;

// A toolbar caption wrapped by words into lines of at most `largura` pixels, as many lines as
// `altura` holds; a word or a last line that is still too wide ends in an ellipsis.
QString LegendaAjustada(const QString& texto, const QFontMetrics& fm, int largura, int altura);

class HostMenu {
public:
    virtual ~HostMenu() = default;
    // StatusCaixaOk(aAbrindo, aMensagem).
    virtual bool StatusCaixaOk(bool abrindo, bool mensagem) { return !abrindo; }
    virtual void AbrirGavetaCaixa() {}
    virtual int Turno() { return 1; }
    // The idle lock screen started: the register's totals are brought up to date in the background.
    virtual void TotalizarCaixaFundo() {}
    // The daily export to the central server: true when it ran to its end.
    virtual bool ExportarDados(const QString& /*servidor*/) { return false; }
    // The database backup of the close path, run to its end. Until a backup is installed the close
    // path offers none: a "yes" that wrote nothing would leave the store believing it had one.
    virtual bool BackupInstalado() { return false; }
    virtual void EfetuarBackup() {}
    // The store was switched (its fiscal parameters reopened and applied): the certificate watch.
    virtual void EmpresaTrocada() {}
    // A logoff with the station's sale open asks what becomes of it: go back and finish it, keep it
    // for its user, or drop it as that user (Nenhuma: no open sale).
    enum class VendaNoLogoff { Nenhuma, Voltar, Guardar, Descartar };
    virtual VendaNoLogoff PerguntarVendaAberta() { return VendaNoLogoff::Nenhuma; }
    // The drop, run while the leaving user is still logged in; false when it could not be done.
    virtual bool DescartarVendaAberta() { return true; }
};

class TFrmMenu : public QMainWindow {
    Q_OBJECT
public:
    TFrmMenu(platform::ControleAcesso& uc, TDMGerais* dm, QWidget* parent = nullptr);
    ~TFrmMenu() override;

    HostMenu* host = nullptr;
    QMdiArea* Area() const { return area_; }
    QAction* Item(const QString& componente) const;
    QWidget* Botao(const QString& nome) const;
    QMenu* PopupMenu1() const { return popup_; }
    QWidget* GBPrincipal() const { return painel_; }
    // The home panel shows exactly while no form is open, in the area or in a window of its own:
    // looked at again once the change that asked is over.
    void PedirPainelInicial();
    void AtualizarPainelInicial();
    QComboBox* seleciona_empresa() const { return empresas_; }
    QString TextoStatus(int painel) const;
    // Rewrites a panel of the status bar (1: the user, station and shift the cash opening shows).
    void DefinirTextoStatus(int painel, const QString& texto);

    // Commands of the main window by component (run by the menu, the toolbar and the pop-up). A
    // command without the right asks for a release and, refused, does nothing.
    void Executar(const QString& componente);
    std::map<QString, std::function<void()>> comandos;

    void AposLogin();  // status bar and VerificaMenus
    void VerificaMenus();
    // The SAT and NFC-e menus follow the fiscal row as it stands: run by VerificaMenus and by every
    // configuration run of the parameters, so a confirmed switch shows or hides them at once.
    void MenusFiscais();
    bool ListaEmpresas();
    int RetornaEmpresaSelecionada() const;
    void TimerDataHoraTimer();
    void PassoRelogio(const QDateTime& agora);  // one tick of the clock at that moment
    // The start-up notices (once, 200 ms after the window is shown): the agenda, the payables due,
    // the dashboard, the day's birthdays and the sale screen of a point of sale already open.
    void IniciaNovidadesTimer();
    QTimer* IniciaNovidades() const { return timerNovidades_; }
    QWidget* Aniversariantes() const { return aniversariantes_; }
    // The product check of a store fed by the central server: once at start and at noon.
    bool conferirProdutos = false;
    void TimerConfereProdutosTimer();
    QTimer* TimerConfereProdutos() const { return timerConfere_; }
    // Mechanic or electrician entries, as the sale parameters say.
    void AjustarMecanico();
    // The partner's pictures of the fiscal parameters: login top, background, site button.
    void AtulizainformacoesParceiro();
    // The five contact buttons shown or hidden as "Mostrar Opções de Contato" says (not set: shown).
    void AjustarPosicaoRedesSociais();
    // The background picture (a missing file is skipped); true when loaded.
    bool CarregarPlanoFundo(const QString& arquivo);
    QLabel* PlanoFundo() const { return planoFundo_; }
    // The day's appointments panel (every 15 minutes, and when the agenda closes).
    void TimerAgendaTimer();
    QWidget* CbAgenda() const { return agenda_; }
    QStringList TextosAgenda() const;
    // What the window does once the user is in: the monthly stock snapshot, the SNGPC warning of a
    // pharmacy, the timers.
    void FormShow();
    // The window's title: the program's name and version (FormShow adds the database server's host).
    static QString TituloComVersao();
    QString AvisoTransmissao() const;

    bool PermiteFecharSemPerguntar = false;

    // The NFC-e status probe (every minute once the window is shown) and the fiscal-device label.
    TSondaNFCe& SondaNFCe() { return sonda_; }
    void TimerNFCeTimer();
    QTimer* TimerNFCe() const { return timerNFCe_; }
    QLabel* StatusNFCe_SAT() const { return statusFiscal_; }
    QString vMsgSAT;  // written by the SAT subsystem, read by the clock
    // The daily export, enabled by the cash closing of the server station.
    QTimer* TimerExportaDados() const { return timerExporta_; }
    void TimerExportaDadosTimer();
    // The screen saver's step: the background totalisation of the open register.
    void ProtecaoTelaExecute();
    TProtecaoTela* ProtecaoTela() const { return protecao_; }
    // A contact link of the store's parameters (http and https only); the default when empty.
    void AbrirContato(const QString& coluna, const QString& padrao);
    static bool EnderecoWeb(const QString& endereco);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // the window's outline (frmmenu.cpp's constructor)
    void montarPainel();
    void montarMenu();
    void ligarTeclasDoMenu();
    void montarBarra();
    void montarBarraDeEstado();
    void montarTemporizadores();
    void registrarComandosDoSistema();
    void registrarComandosDoEstoque();
    void registrarComandosFiscais();
    void montarProtecaoDeTela();
    void trocarEmpresa();
    QString legenda(const QString& componente) const;

    platform::ControleAcesso& uc_;
    TDMGerais* dm_;
    QMdiArea* area_;
    QWidget* painel_;
    QObject* vigiaArea_ = nullptr;
    bool painelPedido_ = false;
    QMenu* popup_;
    QToolBar* barra_;
    QComboBox* empresas_;
    std::vector<QLabel*> status_;
    QTimer* relogio_;
    std::map<QString, QAction*> itens_;
    std::map<QString, QWidget*> botoes_;
    std::map<QString, QShortcut*> semDireito_;  // the keys of entries the user may not open
    TProtecaoTela* protecao_ = nullptr;
    QWidget* agenda_ = nullptr;
    QLabel* aviso_ = nullptr;
    AvisoBarra* avisoBarra_ = nullptr;
    QTimer* timerAgenda_ = nullptr;
    QTimer* timerNFCe_ = nullptr;
    QTimer* timerExporta_ = nullptr;
    QLabel* statusFiscal_ = nullptr;
    QLabel* planoFundo_ = nullptr;
    QTimer* timerNovidades_ = nullptr;
    QTimer* timerConfere_ = nullptr;
    QPointer<QWidget> aniversariantes_;
    TSondaNFCe sonda_;
    RotuloStatusFiscal rotulo_;
};

}  // namespace shell
