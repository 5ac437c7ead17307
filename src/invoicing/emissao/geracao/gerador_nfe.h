#pragma once
// The NF-e of a stored note (store and number), without a window: the rows read once
// (dados_geracao.h), the product and code checks run before anything is built, one document filled
// in the component's list (its items' written amounts summed against its totals as they are filled),
// signed and validated against the layout's schema set in every emission form, and only then stored, in one
// transaction that re-reads the row under its lock: still editable, no other station altering it,
// no open request of the number in the desk's journal nor in the component's send journal, and, where
// the sales' balance is controlled, the note within what the sale's other notes that may still stand
// at the authority leave of it (under a lock of each sale until the storing commits).
// Any failure answers false with the reasons (writer alerts and schema messages included) and
// stores nothing.
//
// A regeneration keeps the key: the random code of a stored key of the same month and emission
// form is kept, and a note stored in contingency (DPEC, FS-DA) is regenerated in its own form with
// its own contingency time and justification.

#include "invoicing/emissao/geracao/dados_geracao.h"
#include "invoicing/emissao/geracao/itens_geracao.h"

#include <QByteArray>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class RIDOzNFe;
class TNFe;

namespace nfegeracao {

// What the installation keeps outside the database for every note: the technical responsible and
// the tax-table source named after " Fonte: IBPT/".
struct InstalacaoGeracaoNFe {
    QString respTecCnpj, respTecContato, respTecEmail, respTecFone;
    QString fonteIbpt;
};

// Where a generation's time went, in ms, as Gerar itself spent it (the steps timed where they run;
// `total` from the read to the signed bytes, `gravacao` the storing).
struct TemposGeracaoNFe {
    double leitura = 0, conferencias = 0, preenchimento = 0, assinatura = 0, validacao = 0, total = 0, gravacao = 0;
};

struct ResultadoGeracaoNFe {
    bool gerada = false;
    QByteArray xml;          // the signed bytes
    QString chave;
    QString nomeArquivo;     // key + "-nfe.xml"
    int modoTransmissao = 1;
    QString status;          // "Gerada", "DPEC" or "FS-DA"
    QStringList mensagens;   // why nothing was generated
    int comandos = 0;        // statements the read sent
    bool controlarSaldoVenda = false;  // the station's parameters hold the notes to their sales' balance
    TemposGeracaoNFe tempos;
    QString Mensagem() const { return mensagens.join(QStringLiteral("\r\n")); }
};

// The checks of the station's parameters, the note's items and its customer: "ok" or the text.
QString ValidaParametrosNFe(const RegistroNFe& parametros);
QString ValidaProdutosNFe(const DadosGeracaoNFe& dados);
QString ValidaClientesNFe(const RegistroNFe& cliente);

class GeradorNFe {
public:
    // `nfe`: a configured component of the generation's own (certificate, schema folder); its list
    // holds the last generated document.
    GeradorNFe(QSqlDatabase db, RIDOzNFe& nfe, int estacao, InstalacaoGeracaoNFe instalacao = {});

    std::function<QDateTime()> agora;  // the clock (the system's when empty)

    // Reads, checks, builds, signs, validates and sums the note; stores it when `gravar`.
    ResultadoGeracaoNFe Gerar(int loja, int numero, bool gravar = true);

    // The steps, for the tests and the bench: the document filled from rows already read (the
    // messages of a stop in `mensagens`), and the storing of a generated one.
    bool Preencher(const DadosGeracaoNFe& dados, TNFe& nfe, QStringList& mensagens);
    bool Gravar(int loja, int numero, ResultadoGeracaoNFe& r);

    // The station's parameters kept across the generators of one emission session (each keeps its
    // own otherwise), used by one thread at a time.
    void GuardarParametrosEm(std::shared_ptr<ParametrosGuardadosNFe> guardados) { m_parametros = std::move(guardados); }

    QSqlDatabase Conexao() const { return m_db; }
    int Estacao() const { return m_estacao; }
    RIDOzNFe& Componente() { return m_nfe; }

private:
    QDateTime Agora() const;
    QSqlDatabase m_db;
    RIDOzNFe& m_nfe;
    int m_estacao;
    InstalacaoGeracaoNFe m_instalacao;
    std::shared_ptr<ParametrosGuardadosNFe> m_parametros;  // the station's row, read again only when it changed
};

}  // namespace nfegeracao
