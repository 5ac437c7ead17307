#pragma once
// TFrmGerenciarNFE: the NF-e desk's window, a thin view over the desk's list and operations. The
// grid shows the period's notes and every pending one (amber, with its "Pendência"), each row in
// the colours of its status; the buttons follow the focused note's situation. Every answer goes
// through the message host; the texts typed (justification, correction, range) through an
// injectable prompt so that tests can answer them.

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

class TFrmGerenciarNFE : public QWidget {
public:
    // caption, prompt: the text typed, or empty when cancelled.
    using PedirTexto = std::function<std::optional<QString>(const QString& legenda, const QString& rotulo)>;

    TFrmGerenciarNFE(TransmissaoNFe& mesa, ListaNFe lista, ParametrosMesaNFe parametros, QWidget* parent = nullptr);

    void SetPedirTexto(PedirTexto f) { m_pedirTexto = std::move(f); }
    void SetPeriodo(const QDate& de, const QDate& ate);
    void Recarregar();

    // for the tests and the shell
    QTableWidget* Grade() const { return m_grade; }
    QPushButton* Botao(BotaoNFe b) const;
    QPushButton* BotaoResolver() const { return m_resolver; }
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
    std::map<BotaoNFe, QPushButton*> m_botoes;
    std::vector<LinhaNFe> m_linhas;
};

}  // namespace nfedesk
