#pragma once
// The item lines of a table (or of a room's stay, which enters its consumption the same way): a code
// typed becomes one or more priced lines (quantity prefix, scale label, weighing, kits unfolded with
// their departments, price tables, promotions, expiry and stock questions), every question asked
// before anything is written; each write is the header's lock, the guarded line write and the totals,
// sent together in one round trip. An edit of a filled line writes only the columns it changes, so
// two stations typing into one line keep each other's fields.

#include "sales/drafts/edicao_rascunho.h"
#include "platform/currency.h"
#include "platform/decimal.h"
#include "platform/interlocutor.h"
#include "sales/screen/venda_aberta.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace orders::mesas {

// Where the lines live: the table's or the room's rows.
struct DestinoItens {
    QString tabelaItens;    // "mesa2"
    QString colunaNumero;   // "numero_mesa"
    QString sqlTrava;       // locks the header ($1 the number): its state, then its opening's date and time as text
    QString sqlTotais;      // recomputes the header's totals ($1)
    // The header's opening (Abertura) as its columns, and what a write refused by it says: the
    // table or room closed (now free), or changed, elsewhere.
    QString tabelaCabecalho, colunaData, colunaHora;
    QString recusaFechada, recusaAlterada;
    bool recusaAguardando = true;  // no line is written while the table awaits payment
    bool marcaExcluido = true;     // a cancelled line stays, struck through (rooms delete it)
};
DestinoItens DestinoMesa();

struct ItemMesa {
    int pk = 0;
    qint64 codigoProduto = 0;  // 0: a blank line
    QString codigoString, nome, un, tipo, obs, nomeTabela;
    int departamento = 0;
    bool imprimir = true, excluido = false;
    Decimal qtd, valorUn;
    Currency custoUn, valorTotal, comissaoTabela;
};

struct ServicosItens {
    EscolhaTabelaPreco escolherTabela;                 // the price-table picker (nullopt: cancelled)
    std::function<Decimal(bool& convertido)> lerPeso;  // the scale dialog (0: nothing read)
    std::function<bool()> liberarGerente;              // a unit price changed under the manager's release
    std::function<QDate()> hoje;                       // the business clock by default
};

enum class Entrada { Preenchida, NaoEncontrado, Recusada, Removida };

class ItensMesa {
public:
    ItensMesa(QSqlDatabase db, int numero, DestinoItens destino = DestinoMesa(), ServicosItens servicos = {});

    int Numero() const { return numero_; }
    const TelaVenda::ParametrosVendaTela& Parametros() const { return par_; }
    std::vector<ItemMesa> Itens() const;
    std::optional<ItemMesa> Item(int pk) const;
    // The header's state seen by the last write (the table's status).
    int StatusVisto() const { return status_; }

    // Whoever the questions (stock, expiry, deletion) and refusals go to: the program's boxes unless
    // another is given.
    void usarInterlocutor(platform::Interlocutor& i) { quem_ = &i; }
    platform::Interlocutor& interlocutor() const { return *quem_; }

    // The table's or room's opening the window shows (the header's date and time, which every close,
    // clearing and transfer stamps anew): each later write is refused, with nothing written, when it
    // was closed or reopened elsewhere since (EMesa with the destination's refusal). Not given: no check.
    void Abertura(const QDate& data, const QTime& hora);

    // A blank line with quantity 1; its key. EMesa while the table awaits payment.
    int NovoItem();
    // The code typed in line pk ("3*789", a label, a reference).
    Entrada Produto(int pk, const QString& texto);
    void Quantidade(int pk, const QString& texto);
    void ValorUn(int pk, const QString& texto);
    void Observacao(int pk, const QString& texto);
    void Imprimir(int pk, bool imprimir);
    // After "Deseja realmente excluir este registro?": a blank line is deleted, a product line
    // cancelled (tables) or deleted (rooms). A blank line another station filled while the question
    // was up stays (kMsgItemPreenchido said, false).
    bool Excluir(int pk);
    // The lines left without a product go.
    void RemoverVazias();

private:
    struct Linha {
        ItemMesa item;
        bool etiqueta = false;
        bool especifico = false;
    };
    // The rows the statements changed.
    int escrever(const std::vector<QString>& sqls, const std::vector<std::vector<std::optional<QString>>>& params);
    // The condition every line write takes (from parameter $n on) and its values: the opening still the one read.
    QString guardaAbertura(int n, const QString& numero) const;
    void valoresAbertura(std::vector<std::optional<QString>>& p) const;
    // After the trip: the lock's row compared with the opening read.
    void conferirAbertura(const std::vector<std::optional<QString>>& trava) const;
    // The line's product columns written over: false when it was not there (removed at another
    // station). Its note is left; its print and cancelled flags only as `marcas` names them.
    enum { kMarcaImprimir = 1, kMarcaExcluido = 2 };
    bool gravarLinha(const ItemMesa& l, int marcas);
    // The line the window shows, as it is now, and what is typed into it written over it. Gone (the
    // table moved, cleared or paid at another station, or the line deleted there): EMesa, the table's
    // refusal when its opening changed, else kMsgItemAusente; nothing written.
    ItemMesa linhaPresente(int pk);
    void regravar(const ItemMesa& l, int marcas = 0);
    // An edit of a filled line written as the columns it changes only (kCol*), so what another
    // station typed into the line's other columns meanwhile stays: `mudar` makes the edit over the
    // line as read, and again over the line as it stands when a column a line total is computed
    // from (quantity, price, total, product) changed there since. Gone: as linhaPresente.
    enum { kColQtd = 1, kColValorUn = 2, kColTotal = 4, kColObs = 8, kColImprimir = 16, kColExcluido = 32 };
    void alterar(ItemMesa lida, int colunas, const std::function<void(ItemMesa&)>& mudar);
    // 1 written (or refused as too large and said), 0 the line not as read (or gone).
    int gravarColunas(const ItemMesa& lida, const ItemMesa& nova, int colunas);
    void inserirLinha(const ItemMesa& l);
    // The rows deleted; soEmBranco: only while the line holds no product.
    int apagar(int pk, bool soEmBranco = false);
    void limparLinha(int pk);
    bool conferirEstoque(ItemMesa& l, Decimal estoque);
    Currency totalDaLinha(Decimal qtd, Decimal valorUn, bool especifico, Currency anterior) const;
    QDate hoje() const;

    QSqlDatabase db_;
    int numero_;
    DestinoItens d_;
    ServicosItens s_;
    TelaVenda::ParametrosVendaTela par_;
    bool validarUnidade_ = false;
    bool produtoBalanca_ = false;  // the last product came from a scale label
    int status_ = 0;
    std::optional<std::pair<QString, QString>> abertura_;  // date and time (text) the window read
    platform::Interlocutor* quem_ = &platform::caixas();
};

// Truncation of a line value to `casas` places (2,675 → 2,67).
Currency Trunca(int casas, Decimal valor);

}  // namespace orders::mesas
