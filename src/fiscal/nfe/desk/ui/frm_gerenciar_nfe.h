#pragma once
// TFrmGerenciarNFE: the NF-e desk's window, a thin view over the desk's list and operations. The
// grid shows the period's notes and every pending one (amber, with its "Pendência"), each row in
// the colours of its status; the buttons follow the focused note's situation. Every answer goes
// through the message host; the texts typed (justification, correction, range) through an
// injectable prompt so that tests can answer them.

#include "fiscal/nfe/desk/formulario_nfe.h"
#include "fiscal/nfe/desk/lista_nfe.h"
#include "fiscal/nfe/desk/transmissao_nfe.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class QDateEdit;
class QPushButton;
class QTableWidget;

namespace nfedesk {

// The station's values the desk's operations need.
struct ParametrosMesaNFe {
    int serie = 1;        // geral_serie
    QString cnpj;         // emitente_cnpj
    int cUF = 35;         // the code of emitente_uf
};

class TFrmGerenciarNFE : public QWidget, public MesaDoFormularioNFe {
public:
    // caption, prompt: the text typed, or empty when cancelled.
    using PedirTexto = std::function<std::optional<QString>(const QString& legenda, const QString& rotulo)>;

    TFrmGerenciarNFE(TransmissaoNFe& mesa, ListaNFe lista, ParametrosMesaNFe parametros, QWidget* parent = nullptr);
    ~TFrmGerenciarNFE() override;

    void SetPedirTexto(PedirTexto f) { m_pedirTexto = std::move(f); }
    void SetPeriodo(const QDate& de, const QDate& ate);
    void Recarregar();
    // The list on the note (when listed).
    void Localizar(int numero);
    // The entry form: "Emitir" (empty), "Editar Nota" and a double click (on the focused note).
    void Emitir();
    void EditarNota();
    // What the entry form tells the desk.
    void NotaGravada(int numero) override;
    void FormularioFechado(int numero) override;

    // for the tests and the shell
    QTableWidget* Grade() const { return m_grade; }
    QPushButton* Botao(BotaoNFe b) const;
    QPushButton* BotaoResolver() const { return m_resolver; }
    QPushButton* BotaoEmitir() const { return m_emitir; }
    QPushButton* BotaoEditar() const { return m_editar; }
    // geral_formaemissao, for the form's requests (3 and 4 print instead of transmitting).
    int formaEmissao = 0;
    const std::vector<LinhaNFe>& Linhas() const { return m_linhas; }

private:
    const LinhaNFe* Atual() const;
    void AtualizarBotoes();
    // Shows an operation's answer in the box its kind asks for, then reloads the list.
    void Mostrar(const ResultadoNFe& r);
    void Transmitir();
    void ConsultarSefaz();
    void Cancelar();
    void Inutilizar();
    void CartaCorrecao();
    void ImprimirDanfe();
    void ResolverPendencias();

    TransmissaoNFe& m_mesa;
    ListaNFe m_lista;
    ParametrosMesaNFe m_parametros;
    PedirTexto m_pedirTexto;
    QDateEdit* m_de = nullptr;
    QDateEdit* m_ate = nullptr;
    QTableWidget* m_grade = nullptr;
    QPushButton* m_resolver = nullptr;
    QPushButton* m_emitir = nullptr;
    QPushButton* m_editar = nullptr;
    std::map<BotaoNFe, QPushButton*> m_botoes;
    std::vector<LinhaNFe> m_linhas;
};

}  // namespace nfedesk
