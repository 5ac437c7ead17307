/*
 * Changes the products of a conditional that already has a number, directly in condicional1 and
 * condicional2, using the entry screen's line engine under different rules. Editing needs the
 * station's permission and a header whose lancado is N. That state is checked before a change
 * starts, and again by a guard when the engine writes, because another station may post in
 * between. Line edits pass through one wrapper that turns the guard's exception into a message and
 * closes editing; the sold quantity takes a separate path.
 */
#include "orders/conditional/itens_condicional.h"

#include "sales/posting/sql_venda.h"

namespace orders::condicionais {

namespace {

namespace sqlv = UFuncoesVendas::sql;

// The maintenance's own wording and rules over the entry screen's line rules.
RegrasLinhasCondicional regrasManutencao(const ParametrosInclusaoCondicional& p, int estacao)
{
    // Price tables and the unit check are switched off, and mesclarTabela is not carried over from
    // the settings. A new line starts with quantity 1.
    RegrasLinhasCondicional r;
    r.mostrarPrazo = p.mostrarPrazo;
    r.precoPrazo = p.precoPrazo;
    r.avisarSemEstoque = p.avisarSemEstoque;
    r.arredondamento = p.arredondamento;
    r.audioConfirmacao = p.audioConfirmacao;
    r.estacao = estacao;
    r.tabelasDePreco = false;
    r.validarUnidade = false;
    r.qtdNovaLinha = QStringLiteral("1");
    r.perguntaSemEstoque = QStringLiteral("Produto sem estoque Deseja continuar?");
    r.perguntaRepetido = QStringLiteral("Deseja adicionar  novamente?");
    r.repetidoMantemProduto = true;
    return r;
}

// A missing conditional and an empty lancado both give an empty text, which differs from N and so
// keeps editing closed.
QString lancadoDe(QSqlDatabase db, int numero)
{
    const auto r = sqlv::Q(db, QStringLiteral("SELECT COALESCE(lancado, '') FROM condicional1 WHERE numero = $1::integer"),
                           {QString::number(numero)});
    return r.vazio() ? QString() : sqlv::Txt(r.linhas[0][0]).trimmed().toUpper();
}

}  // namespace

// The lines start with empty rules because the settings are read only in the body, so
// DefinirRegras has to run before any line is touched.
ItensCondicional::ItensCondicional(QSqlDatabase db, int numero, SessaoCondicional sessao)
    : db_(db),
      numero_(numero),
      sessao_(std::move(sessao)),
      linhas_(db, {QStringLiteral("condicional2"), QStringLiteral("condicional1"), numero}, {})
{
    const ParametrosInclusaoCondicional p = ParametrosInclusaoCondicional::Ler(db_, sessao_.estacao);
    linhas_.DefinirRegras(regrasManutencao(p, sessao_.estacao));
    // Decided once at opening; afterwards it can only turn false, so a conditional reopened
    // elsewhere needs a new object to be edited.
    editavel_ = p.liberarAlteracao && lancadoDe(db_, numero_) == QLatin1String("N");
    // Every write checks the header, held shared, once the questions are answered: a posting
    // elsewhere meanwhile waits for the write or, done, refuses it.
    linhas_.DefinirGuarda([this] {
        // The row lock lasts until its transaction ends, so it protects a write only when both run
        // in the same transaction.
        const auto r = sqlv::Q(db_,
                               QStringLiteral("SELECT COALESCE(lancado, '') FROM condicional1 WHERE numero = $1::integer FOR "
                                              "SHARE"),
                               {QString::number(numero_)});
        // A header that has vanished is refused just like a posted one. The exception leaves the
        // line engine and is caught in alterar or Fechar.
        if (r.vazio() || sqlv::Txt(r.linhas[0][0]).trimmed().toUpper() != QLatin1String("N")) throw ELinhasFechadas(recusa());
    });
    incluirAutomatico_ = p.incluirAutomatico;
    colunaPesquisa_ = p.colunaPesquisa;
}

void ItensCondicional::usarInterlocutor(platform::Interlocutor& i)
{
    quem_ = &i;
    linhas_.usarInterlocutor(i);
}

// Group 0 makes the filter true for every line; another number keeps only that group.
std::vector<LinhaItemCondicional> ItensCondicional::Itens(int grupo) const
{
    std::vector<LinhaItemCondicional> v;
    // The line's own columns after the three of this dialog.
    const auto r = sqlv::Q(db_,
                           QStringLiteral("SELECT COALESCE(qtd_devolvida, 0), COALESCE(qtd_vendida, 0), to_char(data_devolucao, "
                                          "'YYYY-MM-DD\"T\"HH24:MI:SS'), %1 FROM condicional2 WHERE numero = $1::integer AND "
                                          "($2::integer = 0 OR codigo_grupo = $2::integer) ORDER BY pk")
                               .arg(kColunasItemCondicional),
                           {QString::number(numero_), QString::number(grupo)});
    // The first three columns belong to this dialog, so the shared item reader gets the row from
    // position 3 on. A fourth column of its own would have to move that 3 as well.
    for (const auto& l : r.linhas)
        v.push_back({ItemCondicionalDaLinha(std::vector<pgdireto::Valor>(l.begin() + 3, l.end())), sqlv::Dec(l[0]),
                     sqlv::Dec(l[1]), QDateTime::fromString(sqlv::Txt(l[2]), Qt::ISODate)});
    return v;
}

std::vector<GrupoCondicional> ItensCondicional::Grupos() const { return linhas_.Grupos(); }

// Does not pass through alterar, so it works without the products being open for editing. An empty
// quantity is sent as zero.
bool ItensCondicional::QtdVendida(int pk, std::optional<Decimal> q)
{
    return AlterarQtdVendida(db_, numero_, pk, q.value_or(Decimal()), sessao_, interlocutor());
}

QString ItensCondicional::recusa() const
{
    return QStringLiteral("O condicional nº %1 foi lançado em outra tela; seus produtos não podem mais ser alterados.").arg(numero_);
}

bool ItensCondicional::aindaAberto() const
{
    // Refuses without a message when editing was never open or has already been closed; the alert
    // is for a posting found just now.
    if (!editavel_) return false;
    // Lines changed after a posting would give back at its reversal what the posting never took.
    if (lancadoDe(db_, numero_) == QLatin1String("N")) return true;
    interlocutor().alerta(recusa());
    return false;
}

// Runs one change and returns its result. If the guard refuses the write, the clerk is told once
// and editavel_ turns false, so later calls stop silently at the first check.
template <typename Passo>
bool ItensCondicional::alterar(Passo&& passo)
{
    if (!aindaAberto()) return false;
    try {
        return passo();
    } catch (const ELinhasFechadas& e) {
        editavel_ = false;
        interlocutor().alerta(e.Message());
        return false;
    }
}

int ItensCondicional::NovoItem()
{
    int pk = 0;
    // The wrapper returns only a bool, so the key comes out through the captured variable; it
    // stays 0 when the change is refused or the guard throws.
    alterar([&] { return (pk = linhas_.NovoItem()) > 0; });
    return pk;
}

bool ItensCondicional::Excluir(int pk)
{
    return alterar([&] { return linhas_.Excluir(pk); });
}

bool ItensCondicional::Produto(int pk, const QString& texto)
{
    // Cleared first, so a change refused before reaching the lines does not show the answer of the
    // previous product.
    repetidoRecusado_ = false;
    return alterar([&] {
        const bool ok = linhas_.Produto(pk, texto);
        repetidoRecusado_ = linhas_.RepetidoRecusado();
        return ok;
    });
}

bool ItensCondicional::Quantidade(int pk, std::optional<Decimal> q)
{
    return alterar([&] {
        // What came back of the line and was sold stays on it through a reversal: below that, the
        // posting again would take a negative balance out (goods into stock that never left it)
        // and the sale closing the conditional would return one.
        const auto l = sqlv::Q(db_,
                               QStringLiteral("SELECT COALESCE(qtd_devolvida, 0) + COALESCE(qtd_vendida, 0), "
                                              "COALESCE(codigo_string, codigo_produto::text, '') FROM condicional2 "
                                              "WHERE numero = $1::integer AND pk = $2::integer"),
                               {QString::number(numero_), QString::number(pk)});
        // With 2 returned and 1 sold the floor is 3: typing 2 is refused and 3 goes on. An empty
        // quantity counts as 0, so it is refused once anything came back or was sold.
        if (!l.vazio() && q.value_or(Decimal()) < sqlv::Dec(l.linhas[0][0])) {
            interlocutor().alerta(QStringLiteral("A quantidade do produto %1 não pode ser menor que a já devolvida e "
                                                 "vendida dele (%2), verifique!")
                                      .arg(sqlv::Txt(l.linhas[0][1]).trimmed(),
                                           sqlv::Dec(l.linhas[0][0]).toCurrency().toStringBR(2, true)));
            return false;
        }
        return linhas_.Quantidade(pk, q);
    });
}

// The price is passed with prazo false. True means only that the change was not refused, since the
// line's own Preco returns nothing.
bool ItensCondicional::Preco(int pk, std::optional<Decimal> v)
{
    return alterar([&] {
        linhas_.Preco(pk, v, false);
        return true;
    });
}

void ItensCondicional::Fechar()
{
    // Makes the same check as aindaAberto but without its alert, so closing the dialog on a posted
    // conditional stays quiet.
    if (!editavel_ || lancadoDe(db_, numero_) != QLatin1String("N")) return;
    try {
        linhas_.RemoverVazias();
    } catch (const ELinhasFechadas&) {
        // posted meanwhile: its empty lines are the posting's to drop
    }
}

}  // namespace orders::condicionais
