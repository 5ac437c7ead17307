#pragma once
// The management desk of CT-e ("Gerenciamento de Cte") and of MDF-e, one window over the document's
// descriptor: the period's list (rows pending in the journal listed whatever their date) coloured by
// situation, and the actions the focused row's situation allows. The calls run on the desk's worker
// (the waiting panel shown meanwhile); questions are asked before, answers shown after.

#include "invoicing/nfe/trabalhador.h"
#include "invoicing/transport/lista_transporte.h"
#include "invoicing/transport/gerencia_mdfe.h"
#include "invoicing/transport/gerencia_transporte.h"

#include <QPointer>
#include <QSqlDatabase>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QDialog;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace nfedesk {
class PainelEsperaNFe;
}

namespace transportdesk {

class GerenciaMDFe;

// The station's mail texts: email_assunto, email_mensagem, and whether the user may change them
// (email_permitealterar_assunto / email_permitealterar_mensagem = 'S').
struct ParametrosEmailTransporte {
    QString assunto, mensagem;
    bool alterarAssunto = false, alterarMensagem = false;
};

class TFrmGerenciarTransporte : public QWidget {
public:
    using PedirTexto = std::function<std::optional<QString>(const QString& legenda, const QString& rotulo)>;
    using PedirPasta = std::function<QString(const QString& legenda)>;

    // `db`: the list's connection (the main one); `trabalhador`: the desk's worker (not owned).
    TFrmGerenciarTransporte(const Descritor& d, QSqlDatabase db, nfedesk::Trabalhador<GerenciaTransporte>& trabalhador,
                            QWidget* parent = nullptr);
    // The worker's waiting hook given back (the worker may outlive the window).
    ~TFrmGerenciarTransporte() override;

    void Listar();
    void SetPedirTexto(PedirTexto f) { m_pedirTexto = std::move(f); }
    void SetPedirPasta(PedirPasta f) { m_pedirPasta = std::move(f); }

    // The actions, as the buttons run them (also for the tests).
    void Transmitir();
    void Cancelar();
    // "Inutilizar" (CT-e): the number of a row never sent voided, its justification asked and confirmed.
    void Inutilizar();
    void Encerrar();
    void Exportar();
    void SalvarPDF();
    void ResolverPendencias();
    void Alterar();
    void ConsultarSefaz();
    // The CT-e grid's first column (Ctrl+D on a row): "Deseja duplicar o CTe selecionado?", the copy
    // under a new number without key, protocols, XML or status of its own, then shown.
    void Duplicar(int numero);
    // "Consulta Não Encerradas" (MDF-e): the window of the manifests the authority holds open,
    // window-modal over the desk; the list again when it closes.
    void ConsultarNaoEncerradas();
    QPointer<QDialog> naoEncerradas;
    // "Encerrar" asks where and when the trip ended (the dialog by default; nothing: not closed).
    std::function<std::optional<LocalEncerramento>(int numero, const LocalEncerramento& proposto)> pedirEncerramento;
    // Shows the situation consulted (modal by default; the tests look at it instead).
    std::function<void(int numero, const SituacaoConsultada&)> mostrarSituacao;
    // Opens the entry desk: empty for "Emitir" (a new document), the number for a double-click on
    // a row. Without it (the MDF-e entry is not built) "Emitir" is not shown.
    std::function<void(std::optional<int> numero)> abrirEmissao;
    // "Alterar" of a row "Em Digitação" (and of a generated one, once reopened): the entry desk
    // opened on that row, editing (AlterarEntradaDaGerencia). Without it the row is only reopened.
    std::function<void(int numero)> alterarEmissao;
    // The entry desk it opened and is still open (entrada_na_gerencia.h), brought forward by the next opening.
    QPointer<QWidget> entradaAberta;
    // The number that entry is typing into (none when it is not editing): the desk neither
    // transmits nor voids that row meanwhile.
    std::function<std::optional<int>()> numeroEmDigitacao;
    // Prints the row's document on this thread (true: the preview): the program's print hand-off
    // (ImprimirCTe / ImprimirMDFe). Without it the print buttons stay off.
    std::function<ResultadoTransporte(int numero, bool previsualizar)> imprimir;
    void Imprimir(bool previsualizar);
    // "Enviar o MDF-e por email": the address asked ("Email de destino"), subject and message from
    // `parametrosEmail` (asked when the user may change them, the parameter kept when cancelled),
    // sent on the worker; a row without its authorised XML is refused before any question.
    ParametrosEmailTransporte parametrosEmail;
    void EnviarPorEmail();

    QTableWidget* Grade() const { return m_grade; }
    QPushButton* Botao(const QString& texto) const;
    // The current row's number and situation (none when no row is chosen).
    std::optional<int> NumeroAtual() const;
    std::optional<Situacao> SituacaoAtual() const;
    const std::vector<LinhaListaTransporte>& Linhas() const { return m_linhas; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void paginaPeriodo(class QVBoxLayout* raiz);
    void paginaGrade(class QVBoxLayout* raiz);
    void paginaBotoes(class QVBoxLayout* raiz);
    void conectar();
    void AtualizarBotoes();
    // The row is being typed in this desk's entry: told to finish it first (true), nothing done.
    bool DigitadoNaEmissao(int numero, const QString& acao);
    // Runs the desk's action on the worker and shows its message; the list again after.
    void Executar(const std::function<ResultadoTransporte(GerenciaTransporte&)>& acao);

    const Descritor& m_d;
    QSqlDatabase m_db;
    nfedesk::Trabalhador<GerenciaTransporte>& m_trabalhador;
    PedirTexto m_pedirTexto;
    PedirPasta m_pedirPasta;
    QDateEdit* m_de = nullptr;
    QDateEdit* m_ate = nullptr;
    QLineEdit* m_pesquisa = nullptr;
    QComboBox* m_pesquisarPor = nullptr;  // the MDF-e's "Número" / "Tipo Documento"
    QTableWidget* m_grade = nullptr;
    std::vector<QPushButton*> m_botoes;
    QPushButton *m_emitir = nullptr, *m_transmitir = nullptr, *m_cancelar = nullptr, *m_encerrar = nullptr, *m_exportar = nullptr,
                *m_pendencias = nullptr, *m_alterar = nullptr, *m_pesquisar = nullptr, *m_consulta = nullptr, *m_pdf = nullptr,
                *m_imprimir = nullptr, *m_previsualizar = nullptr, *m_email = nullptr, *m_naoEncerradas = nullptr,
                *m_inutilizar = nullptr;
    nfedesk::PainelEsperaNFe* m_espera = nullptr;
    std::vector<LinhaListaTransporte> m_linhas;
};

}  // namespace transportdesk
