#pragma once
// TFrmGerenciarNFE: the NF-e desk's window, a thin view over the desk's list and operations. The
// grid shows the period's notes and every pending one (amber, with its "Pendência"), each row in
// the colours of its status; the buttons follow the focused note's situation. Every answer goes
// through the message host; the texts typed (justification, correction, range, mail) and the
// folders chosen through injectable prompts so that tests can answer them. With a worker set, the
// calls to the authority run on it behind the waiting panel (the questions asked before, the list
// read again after); without one they run on the window's own desk.

#include "invoicing/nfe/consulta_nfe.h"
#include "invoicing/nfe/duplicacao_nfe.h"
#include "invoicing/nfe/formulario_nfe.h"
#include "invoicing/nfe/lista_nfe.h"
#include "invoicing/nfe/trabalhador_nfe.h"
#include "invoicing/nfe/transmissao_nfe.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace nfedesk {

// The station's values the desk's operations need.
struct ParametrosGerenciaNFe {
    int serie = 1;        // geral_serie
    QString cnpj;         // emitente_cnpj
    int cUF = 35;         // the code of emitente_uf
    bool alterarAssunto = false;  // email_permitealterar_assunto = 'S'
    QString assunto;              // email_assunto
    QString mensagem;             // email_mensagem
    QString logo;                 // the company logo of the trade bill
    QString copiaSuporte;         // the support mailbox a mailed correction letter is copied to
    bool enviarAutomaticamente = false;  // enviar_nfe_automaticamente: the note mailed once authorised
    bool semCertificado = false;  // no certificate in the parameters: the desk says so when shown
};

class PainelEsperaNFe;
class TFrmConsultaNFe;

class TFrmGerenciarNFE : public QWidget, public GerenciaDoFormularioNFe {
public:
    // caption, prompt: the text typed, or empty when cancelled.
    using PedirTexto = std::function<std::optional<QString>(const QString& legenda, const QString& rotulo)>;
    // caption, initial text: the text typed, or empty when cancelled.
    using PedirTextoInicial =
        std::function<std::optional<QString>(const QString& legenda, const QString& rotulo, const QString& inicial)>;
    // caption: the folder chosen, or empty when cancelled (BrowseDialog).
    using PedirPasta = std::function<QString(const QString& legenda)>;

    TFrmGerenciarNFE(TransmissaoNFe& gerencia, ListaNFe lista, ParametrosGerenciaNFe parametros, QWidget* parent = nullptr);
    ~TFrmGerenciarNFE() override;

    void SetPedirTexto(PedirTexto f) { m_pedirTexto = std::move(f); }
    void SetPedirTextoInicial(PedirTextoInicial f) { m_pedirTextoInicial = std::move(f); }
    void SetPedirPasta(PedirPasta f) { m_pedirPasta = std::move(f); }
    // The calls to the authority on this worker (not owned; nullptr: on the window's desk).
    void SetTrabalhador(TrabalhadorNFe* t);
    // The DANFE's PDF folder ("Salvar PDF" and the letter's PDF leave it set).
    void SetDefinirPastaPDF(std::function<void(const QString&)> f) { m_definirPastaPDF = std::move(f); }
    // The generation again before a transmission the user starts (not owned; nullptr: none).
    void SetRegeracao(RegeracaoNFe* r) { m_regeracao = r ? r : &m_semRegeracao; }
    // The store's sequence of the duplication (TBancoDados::GeraSequencia).
    void SetGeraSequencia(GeraSequenciaNFe f) { m_geraSequencia = std::move(f); }
    // The consultation window, once built (tests answer it before it is shown).
    std::function<void(TFrmConsultaNFe&)> aoAbrirConsulta;
    // "De:" and "Ate:": the list shows the period again.
    void SetPeriodo(const QDate& de, const QDate& ate);
    // The list read again: the period's notes, or the last search's while one is shown.
    void Recarregar();
    // The search button: the notes of the value typed in the column chosen; an empty value empties
    // the list. The period shows again when a date changes.
    void Pesquisar();
    // The list on the note (when listed).
    void Localizar(int numero);
    // The entry form: "Emitir" (empty), "Editar Nota" and a double click (on the focused note).
    // The note is consulted first ("Editar Nota" always, a double click on a generated note): an
    // answer the authority already holds is recorded and shown, and the form is not opened.
    void Emitir();
    void EditarNota(bool consultarSempre = true);
    // What the entry form tells the desk.
    void NotaGravada(int numero) override;
    void FormularioFechado(int numero) override;

    // for the tests and the shell
    QTableWidget* Grade() const { return m_grade; }
    QPushButton* Botao(BotaoNFe b) const;
    QPushButton* BotaoResolver() const { return m_resolver; }
    QPushButton* BotaoEmitir() const { return m_emitir; }
    QPushButton* BotaoEditar() const { return m_editar; }
    QComboBox* PesquisarPor() const { return m_pesquisarPor; }
    QLineEdit* ValorPesquisa() const { return m_valorPesquisa; }
    QPushButton* BotaoBuscar() const { return m_buscar; }
    // The action buttons on the focused note: "Duplicar Nota", "Enviar Por Email", "Gerar Duplicata",
    // "Excluir Nota", "Imprimir CC-e", "PDF da CC-e".
    QPushButton* Acao(const QString& legenda) const;
    PainelEsperaNFe* Espera() const { return m_espera; }
    // The trade bills of the focused note on the report engine (its output host).
    void GerarDuplicata();
    void DuplicarNota();
    void EnviarPorEmail();
    void ExcluirNota();
    // geral_formaemissao, for the form's requests (3 and 4 print instead of transmitting).
    int formaEmissao = 0;
    const std::vector<LinhaNFe>& Linhas() const { return m_linhas; }

private:
    const LinhaNFe* Atual() const;
    void AtualizarBotoes();
    // Shows an operation's answer in the box its kind asks for, then reloads the list.
    void Mostrar(const ResultadoNFe& r);
    void Transmitir();
    // The transmission of a listed note; `perguntar`: the user started it, so the generation again
    // is offered first (a note the form hands back was just generated).
    void TransmitirNota(int numero, int loja, bool perguntar);
    // The note's XML and DANFE mailed: the address offered to be confirmed, the subject and message
    // asked where the parameters let the user type them. Empty when the user cancelled.
    std::optional<ResultadoNFe> EnviarEmailDaNota(int numero, const QString& endereco);
    // The mail after an authorisation, when the parameters ask for it and the customer has an
    // address: the error to show instead of the success message (empty when sent or not due).
    QString EnviarEmailAutomatico(int numero);
    // A transmission's error in the main window's error window, under the transmission's screen.
    void MostrarErroTransmissao(const QString& mensagem);
    void ConsultarSefaz();
    void Cancelar();
    void Inutilizar();
    void CartaCorrecao();
    void ImprimirDanfe();
    void PreVisualizar();
    // The DANFE's PDF folder asked and set; false when cancelled.
    bool EscolherPastaPDF();
    void SalvarPDF();
    void ExportarXML();
    void ImprimirCancelamento();
    void ImprimirCartaCorrecao(bool pdf);
    void ResolverPendencias();
    // The focused note's number in this store, or 0.
    int NumeroAtual() const;
    // The selected notes' numbers in list order (the focused one when none is selected).
    std::vector<int> NumerosSelecionados() const;
    void paginaPesquisa(class QVBoxLayout* raiz);
    // Runs a call to the authority: on the worker behind the waiting panel, else on the window's
    // desk. Nothing when the worker is busy.
    template <class T>
    std::optional<T> Chamar(const std::function<T(TransmissaoNFe&)>& f);
    // A call whose answer is shown (nothing when the worker is busy).
    void ChamarEMostrar(const std::function<ResultadoNFe(TransmissaoNFe&)>& f);

protected:
    void closeEvent(QCloseEvent* e) override;
    // The first showing warns of a station without a certificate (the desk stays usable).
    void showEvent(QShowEvent* e) override;
    // Esc closes the desk.
    void keyPressEvent(QKeyEvent* e) override;

private:
    TransmissaoNFe& m_gerencia;
    ListaNFe m_lista;
    ParametrosGerenciaNFe m_parametros;
    PedirTexto m_pedirTexto;
    PedirTextoInicial m_pedirTextoInicial;
    PedirPasta m_pedirPasta;
    TrabalhadorNFe* m_trabalhador = nullptr;
    RegeracaoNFe m_semRegeracao;
    RegeracaoNFe* m_regeracao = &m_semRegeracao;
    PainelEsperaNFe* m_espera = nullptr;
    std::function<void(const QString&)> m_definirPastaPDF;
    GeraSequenciaNFe m_geraSequencia;
    std::map<QString, QPushButton*> m_acoes;
    std::optional<int> m_formularioAdiado;  // the form closed while a call was out: its requests taken after
    QDateEdit* m_de = nullptr;
    QDateEdit* m_ate = nullptr;
    QComboBox* m_pesquisarPor = nullptr;
    QLineEdit* m_valorPesquisa = nullptr;
    QPushButton* m_buscar = nullptr;
    bool m_pesquisando = false;  // the list shows the search, not the period
    QString m_erroPesquisa;      // the last search's value refused
    bool m_mostrada = false;
    QTableWidget* m_grade = nullptr;
    QPushButton* m_resolver = nullptr;
    QPushButton* m_emitir = nullptr;
    QPushButton* m_editar = nullptr;
    std::map<BotaoNFe, QPushButton*> m_botoes;
    std::vector<LinhaNFe> m_linhas;
};

}  // namespace nfedesk
