// The open sale's items: including a product, its quantity, removing it, stock, lots, grid and services.
#include "sales/screen/venda_aberta.h"
#include "sales/screen/venda_aberta_interno.h"

#include "cash/funcoes_caixa.h"
#include "products/estoque.h"
#include "sales/drafts/edicao_rascunho.h"
#include "shell/funcoes_sql.h"
#include "shell/principal/acesso/usuarios.h"

#include <string_view>

namespace TelaVenda {

using namespace aberta;

// Inserts a line that has no pk yet and keeps the pk the database returns, so the next call for
// the same line updates that row instead of adding another. The caller must therefore pass the
// line held in itens_, not a copy, or the pk would be lost. Only the row is written; totals and
// header are left to the caller.
void VendaAberta::gravarItem(ItemAberto& it)
{
    std::vector<Valor> v = ValoresItemAberto(it);
    if (it.pk == 0) {
        const auto r = Q(db_, QStringLiteral("INSERT INTO ") + t_.vendas2 + QStringLiteral(" (") + kColunasItemAberto +
                                  QStringLiteral(") VALUES (") + Marcadores(1, kNumColunasItemAberto) +
                                  QStringLiteral(") RETURNING pk"),
                         v);
        // The statement's RETURNING gives one row; at() throws if it is absent, so the line does
        // not go on with a pk of 0 as if it had been stored.
        it.pk = TxtAberto(r.linhas.at(0).at(0)).toInt();
        return;
    }
    // The SET list is built from the same column list as the INSERT, so the two cannot drift
    // apart. The split relies on names being separated by exactly a comma and one space; its first
    // entries become "codigo_produto = $1" and "codigo_string = $2".
    static const QStringList colunas = kColunasItemAberto.split(QStringLiteral(", "));
    QStringList sets;
    for (int i = 0; i < colunas.size(); ++i) sets << QStringLiteral("%1 = $%2").arg(colunas[i]).arg(i + 1);
    // Goes in last, after the 49 column values, which makes it parameter $50 of the WHERE clause.
    v.push_back(QString::number(it.pk));
    Q(db_, QStringLiteral("UPDATE ") + t_.vendas2 + QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) +
               QStringLiteral(" WHERE pk = $%1").arg(kNumColunasItemAberto + 1),
      v);
}

// A line with pk 0 has no row yet, so there is nothing to delete. Only the table is touched:
// taking the line out of itens_ is the caller's part.
void VendaAberta::excluirItemBanco(const ItemAberto& it)
{
    if (it.pk == 0) return;
    Q(db_, QStringLiteral("DELETE FROM ") + t_.vendas2 + QStringLiteral(" WHERE pk = $1"), {QString::number(it.pk)});
}

// Gives 0 for an empty sale. It is the maximum and not the count, so after removing item 2 of 3 it
// is still 3 and the numbering does not fall back onto a number in use.
int VendaAberta::maiorNumItem() const
{
    int m = 0;
    for (const ItemAberto& i : itens_) m = std::max(m, i.linha.numItem);
    return m;
}

// The common path of a line that has changed: the posting rule settles its figures, its full
// description is rebuilt, the row is written, and then totals and header follow. The order
// matters, since description and row must carry the figures the rule returned. Pass a reference
// into itens_, so that the new figures and the pk stay in the sale.
void VendaAberta::postar(ItemAberto& it)
{
    // The first pass runs without a manager's release. If the rule asks for one and the manager
    // check succeeds, the rule runs again from the same untouched line with the release given; if
    // the check fails, the first pass's result is what gets posted.
    ResultadoPost r = RegraPostItem(it.linha, par_.linha, {maiorNumItem(), recuperando_, false});
    if (r.pedirGerente && UFuncoesUsuarios::VerficaUsuarioGerente())
        r = RegraPostItem(it.linha, par_.linha, {maiorNumItem(), recuperando_, true});
    it.linha = r.linha;
    DescricaoLinha d{QString::number(it.codigoProduto), it.nome, it.un, par_.linha.casasValorUn, par_.casasQtd,
                     par_.linha.iniciarDescontoPorc};
    // When no text is produced the line keeps the description it already had.
    if (const auto texto = DescricaoCompletaLinha(it.linha, d)) it.descricaoCompleta = *texto;
    gravarItem(it);
    totalizar();
    GravarCabecalho();
}

// Looks for the item number stored in the line, which can differ from its position: once item 1 of
// 3 is removed, number 3 sits at index 1. The first match wins, and -1 means none.
int VendaAberta::LinhaDoNumero(int numItem) const
{
    for (size_t i = 0; i < itens_.size(); ++i)
        if (itens_[i].linha.numItem == numItem) return int(i);
    return -1;
}

// Turns the three ways of naming a line into an index of itens_, or -1. Only a number that is not
// found raises an alert; a bad index or an empty sale returns -1 silently, so callers have to test
// the result before indexing.
int VendaAberta::resolverLinha(ModoItem modo, int linhaOuNumero)
{
    switch (modo) {
    case ModoItem::Atual:
        return linhaOuNumero >= 0 && linhaOuNumero < int(itens_.size()) ? linhaOuNumero : -1;
    case ModoItem::Ultimo: return itens_.empty() ? -1 : int(itens_.size()) - 1;
    case ModoItem::PorNumero: {
        const int l = LinhaDoNumero(linhaOuNumero);
        if (l < 0) interlocutor().alerta(QStringLiteral("O Nº do item não foi encontrado, verifique!"));
        return l;
    }
    }
    return -1;
}

// Returns false in one case only: the line was refused for lack of stock and has been removed from
// the table and from itens_. After that, indices and references to it are invalid, and the caller
// must refresh the totals itself. A quantity above the stock is handled differently: the line
// stays with quantity 0 and the result is still true. foco may be null; it is set only on a
// refusal.
bool VendaAberta::verificaEstoque(int linha, Decimal estoque, Decimal pontoPedido, FocoItem* foco)
{
    ItemAberto& it = itens_[size_t(linha)];
    // The budget already took the stock for this line, so comparing it with what is left would
    // count the same goods twice.
    if (par_.retirarEstoqueOrcamento && it.puxouOrcamento) return true;
    if (par_.avisarPontoPedido && ativarAviso) {
        if (estoque < pontoPedido)
            interlocutor().aviso(QStringLiteral("Quantidade de estoque menor que o ponto de pedido!"));
        else if (estoque == pontoPedido)
            interlocutor().aviso(QStringLiteral("Produto em Ponto de Pedido!"));
    }
    // Zero and negative stock both land here. With ativarAviso off the line is accepted without a
    // question, and the quantity comparison further down is not reached.
    if (!(estoque > Decimal())) {
        if (!ativarAviso) return true;
        // When sales without stock are not permitted the refusal is immediate and no question is
        // asked. When they are, the question appears only if the warning is enabled, and answering
        // no refuses the line.
        const bool recusa = !par_.permitirProdutoSemEstoque ||
                            (par_.avisarProdutoSemEstoque &&
                             !interlocutor().pergunta(QStringLiteral("Produto Sem Estoque. Deseja Continuar?")));
        if (recusa) {
            // A new shop's products start with no stock: the refusal says where either is changed.
            interlocutor().alerta(
                QStringLiteral("Produto Sem Estoque!\rLance a entrada do produto em Cadastro > Produtos > "
                               "Entrada De Produtos, ou permita a venda sem estoque em Configurações > "
                               "Parâmetros Movimentação (\"Permitir Produto Sem Estoque?\")."));
            // The row goes first, while the line can still be read: the erase on the next
            // statement ends the life of the reference it was reached through.
            excluirItemBanco(it);
            itens_.erase(itens_.begin() + linha);
            if (foco) *foco = FocoItem::Codigo;
            return false;
        }
        return true;
    }
    // Reached only with stock above 0. With 3 in stock, a quantity of 5 enters here and one of 3
    // does not.
    if (estoque < it.linha.qtd) {
        const bool recusa =
            !par_.permitirProdutoSemEstoque ||
            (par_.avisarProdutoSemEstoque &&
             !interlocutor().pergunta(QStringLiteral("Quantidade Superior a Disponível no Estoque.Deseja Continuar ?")));
        if (recusa) {
            interlocutor().alerta(QStringLiteral("Quantidade Superior a Disponível no Estoque"));
            // Quantity and total are cleared together so that the kept line adds no amount for
            // goods it no longer has. The caller then posts it as it stands, and foco sends the
            // user back to the quantity.
            it.linha.qtd = Decimal();
            it.linha.valorTotal = Currency();
            if (foco) *foco = FocoItem::Quantidade;
        }
    }
    return true;
}

// Returns false for a product that does not exist or is inactive, leaving both outputs untouched.
// The callers then skip the stock check instead of treating the product as out of stock.
bool VendaAberta::lerEstoque(qint64 codigo, Decimal* estoque, Decimal* pontoPedido)
{
    const auto r = Q(db_, QStringLiteral("SELECT COALESCE(estoque, 0), COALESCE(ponto_pedido, 0) FROM produtos WHERE "
                                         "codigo = $1::bigint AND ativo = true"),
                     {QString::number(codigo)});
    if (r.vazio()) return false;
    *estoque = DecLido(r.linhas[0][0]);
    *pontoPedido = DecLido(r.linhas[0][1]);
    return true;
}

// Common opening of a line edit: finds the line, records its index in res and, with comValor,
// refuses one whose unit value is zero. The pointer leads into itens_ and is valid only until a
// line is added or removed. res.linha is already filled in when the zero value makes it return
// null.
ItemAberto* VendaAberta::linhaEditada(ModoItem modo, int linhaOuNumero, ResultadoItem& res, bool comValor)
{
    const int linha = resolverLinha(modo, linhaOuNumero);
    if (linha < 0) return nullptr;
    ItemAberto& it = itens_[size_t(linha)];
    res.linha = linha;
    if (comValor && it.linha.valorUn.isZero()) {
        interlocutor().alerta(QStringLiteral("Valor unitário não pode ser ZERO, verifique!"));
        return nullptr;
    }
    return &it;
}

// A line of a budget whose finalisation took the stock is sold at the budget's quantity: the
// posting moves no stock for it, so another quantity would leave the stock wrong by the difference.
bool VendaAberta::quantidadeDoOrcamento(const ItemAberto& it)
{
    // True means the change is refused and the user has been told. All three conditions are
    // needed: the setting by which budgets take stock, a line pulled from a budget, and a known
    // budget number.
    if (!par_.retirarEstoqueOrcamento || !it.puxouOrcamento || it.numeroOrcamentos1 <= 0) return false;
    interlocutor().alerta(QStringLiteral("Este item veio do orçamento nº %1, que já retirou o estoque dele: a quantidade "
                                         "não pode ser alterada. Inclua a diferença num item novo, ou exclua o item e "
                                         "inclua o produto de novo.")
                              .arg(it.numeroOrcamentos1));
    return true;
}

// A kit line of such a budget stays in the sale: the budget took the stock of the kit and of its
// parts as a whole, and the posting could not give back the line's share alone.
bool VendaAberta::kitDoOrcamento(const ItemAberto& it)
{
    if (!par_.retirarEstoqueOrcamento || !it.puxouOrcamento || it.numeroOrcamentos1 <= 0 || it.pkOrcamentos2 <= 0)
        return false;
    // The flags in memory do not tell whether this budget line is a kit that really lowered the
    // stock, so the budget's own row is asked. A NULL type counts as P, and a NULL baixou_estoque
    // as not lowered, so both let the removal go on.
    if (Q(db_, QStringLiteral("SELECT 1 FROM orcamentos2 WHERE pk = $1::integer AND numero = $2::integer AND "
                              "upper(btrim(COALESCE(tipo, 'P'))) = 'K' AND baixou_estoque IS TRUE"),
          {QString::number(it.pkOrcamentos2), QString::number(it.numeroOrcamentos1)})
            .vazio())
        return false;
    interlocutor().alerta(QStringLiteral("Este kit veio do orçamento nº %1, que já retirou o estoque do kit e das suas "
                                         "partes: ele não pode ser excluído da venda. Para vender o orçamento sem o kit, "
                                         "estorne-o, retire dele o kit, finalize-o e puxe-o de novo.")
                              .arg(it.numeroOrcamentos1));
    return true;
}

// Finds the product by the typed or scanned text, expands a kit into its components when kits are
// not controlled as such, and takes the resulting lines one by one through configurar, the expiry
// question, the stock check and postar. A refused line is skipped and the others continue. The
// result describes the last line that set it, so after a kit the focus follows the final component
// handled.
ResultadoItem VendaAberta::IncluirProduto(const QString& texto)
{
    ResultadoItem res;
    if (texto.trimmed().isEmpty()) return res;
    const auto achado = UFuncoesGerais::PesquisarProdutos(db_, texto.trimmed().toUpper(), par_.etiqueta,
                                                          cab_.np == QLatin1String("S"));
    if (!achado.recusa.isEmpty()) {
        interlocutor().alerta(achado.recusa);
        return res;
    }
    if (!achado.produto) {
        interlocutor().alerta(QStringLiteral("Código não encontrado!"));
        return res;
    }
    const ProdutoVenda& p = *achado.produto;
    const bool etiqueta = p.origem == UFuncoesGerais::OrigemProduto::Etiqueta && p.balanca;

    // A grid or lot product has one row: its distribution is its quantity.
    if (!par_.modoPdv && (p.controlarGrade || p.controlarLote)) {
        // Outside PDV mode a second entry of such a product leads back to its existing line and
        // opens its grid or lot. A barcode that already names size and colour adds one piece to
        // that distribution directly.
        for (size_t i = 0; i < itens_.size(); ++i) {
            if (itens_[i].codigoProduto != p.codigo) continue;
            res.linha = int(i);
            res.foco = itens_[i].grade ? FocoItem::Grade : FocoItem::Lote;
            if (p.origem == UFuncoesGerais::OrigemProduto::BarrasGrade && itens_[i].grade)
                IncluirGrade(int(i), p.tamanhoGrade, p.corGrade, 1);
            return res;
        }
    }

    std::vector<ProdutoVenda> linhas;
    if (p.tipo == QLatin1String("K") && !par_.controlarKits) {
        linhas = UFuncoesGerais::ComponentesKit(db_, p.codigo, cab_.np == QLatin1String("S"));
        // Component quantities are per kit: 2 kits with 3 units of a part make a line of 6.
        for (ProdutoVenda& c : linhas) c.qtd = c.qtd * p.qtd;
    } else {
        linhas.push_back(p);
    }
    if (linhas.empty()) {
        interlocutor().alerta(QStringLiteral("Nenhum produto vinculado ao kit."));
        return res;
    }
    const QDate hoje = UFuncoesCaixa::RelogioNegocio::Hoje();
    // each line is written alone (its own questions come between them): a fall among them leaves
    // part of the kit written, which the screen tells once the connection is back
    kitEmCurso_.reset();
    // Set only for several lines, as a single line cannot be left half entered. It is cleared
    // after the loop, so if an exception leaves the loop the kit's name and line count remain for
    // the screen to report.
    if (linhas.size() > 1) kitEmCurso_ = KitInterrompido{p.nome, int(linhas.size())};
    for (const ProdutoVenda& c : linhas) {
        // The scale label's treatment applies only when the product gives one line; a kit's
        // components are set up as ordinary lines.
        std::optional<ItemAberto> it = configurar(c, etiqueta && linhas.size() == 1);
        if (!it) continue;  // a weight of 0: nothing entered
        if (par_.controleVencimentoSimples && c.vencimento.isValid()) {
            // Counts days from the business date, not from the computer's clock directly. From 1
            // to 30 days left asks for confirmation, and so does a past date; 31 days or more, or
            // expiry today, goes through without a question.
            const qint64 dias = hoje.daysTo(c.vencimento);
            bool segue = true;
            if (dias > 0 && dias <= 30)
                segue = interlocutor().pergunta(QStringLiteral("Faltam %1 Dias para o vencimento do produto, Deseja "
                                                               "prosseguir?")
                                                    .arg(dias));
            else if (dias < 0)
                segue = interlocutor().pergunta(QStringLiteral("Este produto venceu dia %1, Deseja prosseguir?")
                                                    .arg(c.vencimento.toString(QStringLiteral("dd/MM/yyyy"))));
            if (!segue) continue;
        }
        // The line must be in itens_ before the stock check, which works by index and removes the
        // line itself when it refuses. Until postar runs it has pk 0, so such a removal has no row
        // to delete.
        itens_.push_back(*it);
        const int linha = int(itens_.size()) - 1;
        FocoItem foco = FocoItem::Codigo;
        // False means the line just added is gone, so nothing below may use its index. The next
        // component takes the freed position.
        if (!verificaEstoque(linha, c.estoque, c.pontoPedido, &foco)) {
            res.foco = foco;
            continue;
        }
        postar(itens_[size_t(linha)]);
        res.incluido = true;
        res.linha = linha;
        res.foco = foco;
        // Read after posting and placed over the stock check's focus: a grid or lot product gets
        // its quantity from the distribution, so that is where the user goes next. The grid comes
        // first when both apply.
        if (itens_[size_t(linha)].grade) res.foco = FocoItem::Grade;
        else if (itens_[size_t(linha)].lote) res.foco = FocoItem::Lote;
        // The barcode named one size and colour, so one piece is distributed at once, and
        // VerificaLoteGrade then brings the line's quantity to the grid's sum.
        if (p.origem == UFuncoesGerais::OrigemProduto::BarrasGrade && itens_[size_t(linha)].grade)
            IncluirGrade(linha, p.tamanhoGrade, p.corGrade, 1);
    }
    kitEmCurso_.reset();
    mudou();
    return res;
}

// ---- item edits ----

ResultadoItem VendaAberta::AlterarQuantidade(ModoItem modo, int linhaOuNumero, Decimal qtd)
{
    // The refusals below all come before the line is modified, so each leaves the old quantity in
    // place. incluido turns true only once the line has been posted.
    ResultadoItem res;
    ItemAberto* const linhaIt = linhaEditada(modo, linhaOuNumero, res, true);
    if (!linhaIt) return res;
    ItemAberto& it = *linhaIt;
    const int linha = res.linha;
    // Confirming the same quantity again is not a change and passes, even for a line whose budget
    // holds the stock.
    if (qtd != it.linha.qtd && quantidadeDoOrcamento(it)) return res;
    if (!par_.permiteQtdNegativa && qtd.isNegative()) {
        interlocutor().alerta(QStringLiteral("Quantidade não pode ser menor que ZERO, verifique!"));
        return res;
    }
    if (it.numeroCondicional1 > 0) {
        // The ceiling is what the customer still holds: 10 sent and 4 returned allow up to 6. If
        // the row is not found no ceiling is applied.
        const auto r = Q(db_, QStringLiteral("SELECT (QTD - COALESCE(QTD_DEVOLVIDA, 0)) AS QTD FROM CONDICIONAL2 WHERE "
                                             "NUMERO = $1::integer AND PK = $2::integer"),
                         {QString::number(it.numeroCondicional1), QString::number(it.pkCondicional2)});
        if (!r.vazio() && qtd > DecLido(r.linhas[0][0])) {
            interlocutor().alerta(
                QStringLiteral("Quantidade superior a do condicional, adicione um novo item e coloque a "
                               "quantidade desejada."));
            return res;
        }
    }
    UFuncoesProdutos::Configuracao cfg;
    cfg.validarQtdUnidadeMedida = par_.validarQtdUnidadeMedida;
    if (!UFuncoesProdutos::ValidaQtdUnidadeMedida(cfg, it.un, qtd, interlocutor())) return res;
    // Stored before the stock check because verificaEstoque compares the stock with the line's own
    // quantity, and sets that to 0 when it refuses the amount.
    it.linha.qtd = qtd;
    Decimal estoque, ponto;
    FocoItem foco = FocoItem::Codigo;
    // Here the check removed the line, so there is nothing to post. The totals, header and screen
    // are refreshed without it, and linha becomes -1 so that the caller does not select the line
    // that moved into its place.
    if (lerEstoque(it.codigoProduto, &estoque, &ponto) && !verificaEstoque(linha, estoque, ponto, &foco)) {
        totalizar();
        GravarCabecalho();
        mudou();
        res.foco = foco;
        res.linha = -1;
        return res;
    }
    // Also runs when the check cut the quantity to 0: the line is saved with 0 and foco points to
    // the quantity.
    postar(itens_[size_t(linha)]);
    res.incluido = true;
    res.foco = foco;
    mudou();
    return res;
}

// Returns true only when the item has really gone. The kit check comes before the question, so the
// user is not asked to confirm something that would then be refused. The lists in memory change
// only after the database work has finished.
bool VendaAberta::ExcluirProduto(ModoItem modo, int linhaOuNumero)
{
    if (itens_.empty()) {
        interlocutor().alerta(QStringLiteral("Não existe produtos para excluir!"));
        return false;
    }
    const int linha = resolverLinha(modo, linhaOuNumero);
    if (linha < 0) return false;
    if (kitDoOrcamento(itens_[size_t(linha)])) return false;
    if (!interlocutor().pergunta(QStringLiteral("Deseja realmente excluir?"))) return false;
    // A copy, not a reference: the messages and clean-up below still need the product code and
    // item number after the line has been erased from itens_.
    const ItemAberto it = itens_[size_t(linha)];
    // The row, its distributions, the removal's log and a manager's release of it, together; a
    // commit whose answer was lost is found done by the row being gone.
    funcoes::EmTransacaoConferida(
        db_,
        [&] {
            excluirItemBanco(it);
            Q(db_, QStringLiteral("DELETE FROM ") + t_.grade + QStringLiteral(" WHERE codigo_produto = $1::bigint; "),
              {QString::number(it.codigoProduto)});
            Q(db_, QStringLiteral("DELETE FROM ") + t_.lote + QStringLiteral(" WHERE codigo_produto = $1::bigint"),
              {QString::number(it.codigoProduto)});
            registrarExclusao(it);
            UFuncoesUsuarios::RegistrarLiberacao(db_, QStringLiteral("Inclusão de Vendas"));
        },
        [&] {
            // A missing row proves the removal only for a line that once had one. With pk 0 the
            // absence says nothing, so the answer is no.
            return it.pk > 0 && Q(db_, QStringLiteral("SELECT 1 FROM ") + t_.vendas2 + QStringLiteral(" WHERE pk = $1"),
                                  {QString::number(it.pk)})
                                    .vazio();
        });
    itens_.erase(itens_.begin() + linha);
    if (modo == ModoItem::PorNumero)
        interlocutor().aviso(QStringLiteral("Item de nº %1 foi excluído com sucesso!").arg(it.linha.numItem));
    // Mirrors the two deletes by product code made in the transaction; left behind, these entries
    // would still be summed by VerificaLoteGrade if the product were entered again.
    std::erase_if(grade_, [&](const LinhaGradeAberta& g) { return g.codigoProduto == it.codigoProduto; });
    std::erase_if(lote_, [&](const LinhaLoteAberta& l) { return l.codigoProduto == it.codigoProduto; });
    totalizar();
    GravarCabecalho();
    soltarAdiantamentosSemLinhas();
    mudou();
    return true;
}

// Written by the callers while they still hold the line's data. Names are cut to 45 characters,
// and a missing seller or product code is stored as NULL.
void VendaAberta::registrarExclusao(const ItemAberto& it)
{
    Q(db_, QStringLiteral("INSERT INTO logexclusoesvenda (codigo_vendedor, nome_vendedor, codigo_produto, nome_produto, "
                          "usuario, estacao) VALUES ($1, $2, $3, $4, $5, $6)"),
      {InteiroOuNulo(cab_.codigoVendedor), TextoOuNulo(cab_.nomeVendedor.left(45)), InteiroOuNulo(it.codigoProduto),
       TextoOuNulo(it.nome.left(45)), TextoOuNulo(UFuncoesCaixa::Host().UsuarioNome().left(45)),
       QString::number(t_.estacao)});
}

// Removal without question, log entry or budget check, for callers that have already decided; one
// that wants the removal logged must call registrarExclusao first. An index out of range does
// nothing.
void VendaAberta::ExcluirItemSemPerguntar(int linha)
{
    if (linha < 0 || linha >= int(itens_.size())) return;
    excluirItemBanco(itens_[size_t(linha)]);
    itens_.erase(itens_.begin() + linha);
    totalizar();
    GravarCabecalho();
    soltarAdiantamentosSemLinhas();
    mudou();
}

// ---- grid and lot ----

// ---- length and programme cells ----

namespace {

// The quantity a piece's length and the pieces make, both above 0.
std::optional<Decimal> QtdDoComprimento(Decimal comprimento, Decimal pecas)
{
    // With either factor at zero or below there is no quantity to derive, and the callers leave
    // the line's own quantity alone. Otherwise a length of 2.5 and 4 pieces give 10, multiplied as
    // fractions and rounded once, to 10 places.
    if (!(comprimento > Decimal()) || !(pecas > Decimal())) return std::nullopt;
    return (Fracao(pecas) * Fracao(comprimento)).decimal(10, Arredondamento::ABNT);
}

}  // namespace

// A length or pieces that would change the quantity of a budget's line holding its stock are
// refused as the quantity command refuses them (the cell keeps its value).
bool VendaAberta::comprimentoDoOrcamento(const ItemAberto& it, Decimal comprimento, Decimal pecas)
{
    // True means refused. If no quantity can be derived, or it equals the present one, the edit
    // passes, since the quantity held by the budget would not change.
    const auto qtd = QtdDoComprimento(comprimento, pecas);
    return qtd && *qtd != it.linha.qtd && quantidadeDoOrcamento(it);
}

// Expects length and pieces to be already stored in the line. When both are above 0 they replace
// the quantity and the line is posted: length 2.5 with 4 pieces at a unit value of 3.00 gives
// quantity 10 and total 30.00. Otherwise only the row is saved, with quantity and total as they
// were.
void VendaAberta::precoPorComprimento(int linha)
{
    ItemAberto& it = itens_[size_t(linha)];
    // The quantity rules of the quantity command (sign, unit, stock) do not apply here.
    if (const auto qtd = QtdDoComprimento(it.comprimento, it.qtdComprimento)) {
        it.linha.qtd = *qtd;
        it.linha.valorTotal = ABNT(Fracao(it.linha.qtd) * Fracao(it.linha.valorUn));
        postar(it);
    } else {
        gravarItem(it);
    }
    mudou();
}

void VendaAberta::AlterarComprimento(int linha, Decimal comprimento)
{
    if (linha < 0 || linha >= int(itens_.size())) return;
    ItemAberto& it = itens_[size_t(linha)];
    // Asked with the new length before it is assigned, so a refusal leaves the line as it was.
    if (comprimentoDoOrcamento(it, comprimento, it.qtdComprimento)) return;
    it.comprimento = comprimento;
    precoPorComprimento(linha);
}

void VendaAberta::AlterarQtdComprimento(int linha, Decimal pecas)
{
    if (linha < 0 || linha >= int(itens_.size())) return;
    ItemAberto& it = itens_[size_t(linha)];
    // The pieces decide the quantity only when the shop works with lengths. Without that setting
    // they are just a stored figure, so there is nothing to refuse and a plain save is enough.
    if (par_.trabalharComprimento && comprimentoDoOrcamento(it, it.comprimento, pecas)) return;
    it.qtdComprimento = pecas;
    if (par_.trabalharComprimento) {
        precoPorComprimento(linha);
        return;
    }
    gravarItem(itens_[size_t(linha)]);
    mudou();
}

// Without a rounding mode the count is only stored. With one, a line marked fp also gets valorFp
// as unit value times tablets, and the line is posted again so that row, totals and header agree.
void VendaAberta::AlterarQtdComprimidos(int linha, Decimal comprimidos)
{
    if (linha < 0 || linha >= int(itens_.size())) return;
    ItemAberto& it = itens_[size_t(linha)];
    it.qtdComprimidos = comprimidos;
    if (par_.linha.modo == ModoArredondamento::Nenhum) {
        gravarItem(it);
        mudou();
        return;
    }
    if (it.fp) {
        const Fracao valor = Fracao(it.linha.valorUn) * Fracao(comprimidos);
        // Any mode other than Arredondamento cuts at two places: 10 tablets at 0.1278 make 1.278,
        // which is kept as 1.27.
        it.valorFp = par_.linha.modo == ModoArredondamento::Arredondamento ? ABNT(valor) : Trunca(2, valor);
    }
    postar(it);
    mudou();
}

// Only the row is saved: neither the totals nor the header are worked out again for this figure.
void VendaAberta::AlterarPosologia(int linha, Decimal posologia)
{
    if (linha < 0 || linha >= int(itens_.size())) return;
    itens_[size_t(linha)].qtdPrescrita = posologia;
    gravarItem(itens_[size_t(linha)]);
}

void VendaAberta::DefinirAutorizacaoFP(int linha, const QString& autorizacao, Currency valorPaciente, Currency valorDatasus)
{
    if (linha < 0 || linha >= int(itens_.size())) return;
    ItemAberto& it = itens_[size_t(linha)];
    it.autorizacao = autorizacao;
    it.valorPaciente = valorPaciente;
    it.valorDatasus = valorDatasus;
    // For an authorization starting with "Pré" the line's total becomes the sum of the two shares,
    // so 4.00 and 11.00 make 15.00. Any other text is stored with its values and leaves the total
    // alone.
    if (autorizacao.startsWith(QStringLiteral("Pré"))) it.linha.valorTotal = valorPaciente + valorDatasus;
    // Saved directly instead of through postar, which would replace the line with the posting
    // rule's result just after the total was set from the shares.
    gravarItem(it);
    totalizar();
    GravarCabecalho();
    mudou();
}

namespace {

// An empty authorization counts as outside, as does any text that does not begin with "Pré" once
// spaces are trimmed. Lines without fp are not concerned.
bool foraDoProgramaFP(const ItemAberto& it) { return it.fp && !it.autorizacao.trimmed().startsWith(QStringLiteral("Pré")); }

}  // namespace

// Turns the lines marked fp without a "Pré" authorization into ordinary ones: the marks and
// amounts are cleared, the unit value is worked out again from the product, and the line is
// posted. A line whose product is no longer found is passed over unchanged. The lines stay in the
// sale, in contrast to RetirarItensNaoAutorizadosFP.
void VendaAberta::VenderForaDoProgramaFP()
{
    for (ItemAberto& it : itens_) {
        if (!foraDoProgramaFP(it)) continue;
        const auto achado = UFuncoesGerais::PesquisarProdutos(db_, QString::number(it.codigoProduto), par_.etiqueta,
                                                              cab_.np == QLatin1String("S"));
        if (!achado.produto) continue;
        UFuncoesGerais::ProdutoVenda p = *achado.produto;
        // Cleared on the working copy before precoDoProduto sees it, so that the price is worked
        // out for a product without the mark.
        p.fp = false;
        it.fp = false;
        it.autorizacao.clear();
        it.valorPaciente = it.valorDatasus = it.valorFp = Currency();
        it.linha.valorUn = precoDoProduto(p);
        // Kept to four places and calculated before posting, so the rule starts from a total that
        // matches the new unit value: 3 at 2.35 give 7.05.
        it.linha.valorTotal = (Fracao(it.linha.qtd) * Fracao(it.linha.valorUn)).moeda(4, Arredondamento::HalfUp);
        postar(it);
    }
    totalizar();
    GravarCabecalho();
    mudou();
}

void VendaAberta::RetirarItensNaoAutorizadosFP()
{
    // Goes from the last line to the first because each removal shifts the later ones down.
    // Removing index 2 of 4 moves the old index 3 to 2, which has already been visited; going
    // forward would skip it.
    for (int i = int(itens_.size()) - 1; i >= 0; --i)
        if (foraDoProgramaFP(itens_[size_t(i)])) {
            // Logged first, while the line still exists; the removal that follows writes no log of
            // its own.
            registrarExclusao(itens_[size_t(i)]);
            ExcluirItemSemPerguntar(i);
        }
}

// Adds qtd pieces of a size and colour to the line's distribution, then lets VerificaLoteGrade
// bring the line's quantity to the new sum. With size and colour both 0 nothing is distributed and
// only that alignment runs. False means that the distribution was left unchanged.
bool VendaAberta::IncluirGrade(int linha, int tamanho, int cor, int qtd)
{
    if (linha < 0 || linha >= int(itens_.size())) return false;
    const qint64 produto = itens_[size_t(linha)].codigoProduto;
    if (qtd == 0) {
        interlocutor().alerta(QStringLiteral("Selecione a quantidade desejada!"));
        return false;
    }
    if (tamanho != 0 || cor != 0) {
        // A size or colour of 0 works as a wildcard in this search, so a product that varies by
        // one of them can still be found. The lowest pk is taken when several rows match.
        const auto r = Q(db_, QStringLiteral("SELECT COALESCE(qtd, 0) FROM produto_grade WHERE codigo_produto = $1::bigint "
                                             "AND ($2::integer = 0 OR codigo_tamanho = $2::integer) AND ($3::integer = 0 "
                                             "OR codigo_cor = $3::integer) ORDER BY pk LIMIT 1"),
                         {QString::number(produto), QString::number(tamanho), QString::number(cor)});
        if (r.vazio()) {
            interlocutor().alerta(QStringLiteral("Grade não cadastrada, verifique!\rImpossivel Continuar!"));
            return false;
        }
        const Decimal estoque = DecLido(r.linhas[0][0]);
        auto g = std::find_if(grade_.begin(), grade_.end(), [&](const LinhaGradeAberta& x) {
            return x.codigoProduto == produto && x.tamanho == tamanho && x.cor == cor;
        });
        // The stock is compared with the whole amount after the addition: with 5 available and 3
        // already in the sale, adding 2 passes and adding 3 is refused.
        const int nova = (g == grade_.end() ? 0 : g->qtd) + qtd;
        if (estoque < Decimal::fromInt(nova)) {
            interlocutor().alerta(QStringLiteral("Quantidade Superior a Disponível no Estoque, Impossivel Continuar!"));
            return false;
        }
        if (g == grade_.end()) {
            const auto ins = Q(db_, QStringLiteral("INSERT INTO ") + t_.grade +
                                        QStringLiteral(" (codigo_produto, codigo_tamanho, codigo_cor, qtd) VALUES ($1, $2, "
                                                       "$3, $4) RETURNING pk"),
                               {QString::number(produto), InteiroOuNulo(tamanho), InteiroOuNulo(cor), QString::number(nova)});
            // The copy in memory is added after the INSERT succeeded and carries the returned pk,
            // which later changes and ExcluirGrade use to reach the row.
            grade_.push_back({TxtAberto(ins.linhas.at(0).at(0)).toInt(), produto, tamanho, cor, nova});
        } else {
            Q(db_, QStringLiteral("UPDATE ") + t_.grade + QStringLiteral(" SET qtd = $1 WHERE pk = $2"),
              {QString::number(nova), QString::number(g->pk)});
            g->qtd = nova;
        }
    }
    VerificaLoteGrade(false);
    return true;
}

// Adds up by the lot's own pk across the entire sale, since the same lot may have been entered
// more than once.
Decimal VendaAberta::qtdLoteNaVenda(int lotePk) const
{
    Decimal s;
    for (const LinhaLoteAberta& l : lote_)
        if (l.lotePk == lotePk) s += l.qtd;
    return s;
}

// Takes a quantity from a chosen lot for the line. Unlike the grid, where a repeated size and
// colour increases the existing row, each call adds a row of its own, so one lot can appear
// several times. The line's quantity is then set by VerificaLoteGrade.
bool VendaAberta::IncluirLote(int linha, int lotePk, const QString& lote, Decimal qtd)
{
    if (linha < 0 || linha >= int(itens_.size())) return false;
    if (lotePk <= 0) {
        interlocutor().alerta(QStringLiteral("Lote não foi selecionado!"));
        return false;
    }
    if (!(qtd > Decimal())) {
        interlocutor().alerta(QStringLiteral("Quantidade não foi selecionada!"));
        return false;
    }
    const qint64 produto = itens_[size_t(linha)].codigoProduto;
    const auto r = Q(db_, QStringLiteral("SELECT COALESCE(qtd, 0) FROM produto_lote WHERE pk = $1::integer"),
                     {QString::number(lotePk)});
    // What this sale already takes of the lot counts with the addition.
    if (r.vazio() || DecLido(r.linhas[0][0]) < qtd + qtdLoteNaVenda(lotePk)) {
        interlocutor().alerta(QStringLiteral("Quantidade Superior a Disponível no Estoque, Impossivel Continuar!"));
        return false;
    }
    const auto ins = Q(db_, QStringLiteral("INSERT INTO ") + t_.lote +
                                QStringLiteral(" (codigo_produto, lote, lote_pk, qtd) VALUES ($1, $2, $3, $4) RETURNING pk"),
                       {QString::number(produto), TextoOuNulo(lote.left(20)), QString::number(lotePk),
                        qtd.toShortString()});
    lote_.push_back({TxtAberto(ins.linhas.at(0).at(0)).toInt(), produto, lote, lotePk, qtd, false});
    VerificaLoteGrade(false);
    return true;
}

void VendaAberta::MarcarLoteEntregue(int pk, bool entregue)
{
    for (LinhaLoteAberta& l : lote_) {
        // A row that already has the requested state is skipped, which saves a needless UPDATE.
        // The flag in memory changes after the statement, so it does not run ahead of the table.
        if (l.pk != pk || l.entregue == entregue) continue;
        Q(db_, QStringLiteral("UPDATE ") + t_.lote + QStringLiteral(" SET entregue = $2 WHERE pk = $1"),
          {QString::number(pk), entregue ? QStringLiteral("true") : QStringLiteral("false")});
        l.entregue = entregue;
    }
}

namespace {

// Deletes, once the cashier confirms, the grid or lot row pk from its table and from the sale's copy.
template <class Linha>
bool ExcluirLinhaConfirmada(QSqlDatabase db, const QString& tabela, int pk, std::vector<Linha>& linhas,
                            platform::Interlocutor& quem) {
    // Answering no changes nothing and returns false, which the callers use to skip the screen's
    // refresh. After a yes the table is changed first and the list in memory second.
    if (!quem.pergunta(QStringLiteral("Deseja realmente excluir o registro selecionado ?"))) return false;
    Q(db, QStringLiteral("DELETE FROM ") + tabela + QStringLiteral(" WHERE pk = $1"), {QString::number(pk)});
    std::erase_if(linhas, [pk](const Linha& l) { return l.pk == pk; });
    return true;
}

}  // namespace

// The line's quantity is not touched here; VerificaLoteGrade is the method that sets it again from
// the remaining rows. The same holds for ExcluirLote.
bool VendaAberta::ExcluirGrade(int pk)
{
    if (!ExcluirLinhaConfirmada(db_, t_.grade, pk, grade_, interlocutor())) return false;
    mudou();
    return true;
}

bool VendaAberta::ExcluirLote(int pk)
{
    if (!ExcluirLinhaConfirmada(db_, t_.lote, pk, lote_, interlocutor())) return false;
    mudou();
    return true;
}

// Makes the quantity of every grid or lot line equal to the sum of its distribution. True reports
// a problem, not success: with validar, a line having both whose sums differ stops the pass. The
// text goes to problema when given, otherwise to an alert. Lines before the stop keep their new
// quantities. Lines removed for lack of stock are handled inside the pass.
bool VendaAberta::VerificaLoteGrade(bool validar, QString* problema)
{
    bool alterou = false;
    for (size_t i = 0; i < itens_.size(); ++i) {
        ItemAberto& it = itens_[i];
        if (!it.grade && !it.lote) continue;
        Decimal somaGrade, somaLote;
        for (const LinhaGradeAberta& g : grade_)
            if (g.codigoProduto == it.codigoProduto) somaGrade += Decimal::fromInt(g.qtd);
        for (const LinhaLoteAberta& l : lote_)
            if (l.codigoProduto == it.codigoProduto) somaLote += l.qtd;
        if (it.grade && it.lote && validar && somaLote != somaGrade) {
            const QString texto = (somaLote < somaGrade ? QStringLiteral("Quantidade Grade superior que Lote, "
                                                                         "Verifique! Codigo\\Nome.: ")
                                                        : QStringLiteral("Quantidade Lote superior que Grade, "
                                                                         "Verifique! Codigo\\Nome.: ")) +
                                  QString::number(it.codigoProduto) + QStringLiteral(" \\ ") + it.nome;
            if (problema) *problema = texto;
            else
                interlocutor().alerta(texto);
            if (alterou) mudou();
            return true;
        }
        // The grid decides when a line has both. Without validar a difference between the two is
        // therefore settled in the grid's favour: grid 5 and lot 3 give a quantity of 5.
        const Decimal alvo = it.grade ? somaGrade : somaLote;
        if (it.linha.qtd == alvo) continue;
        it.linha.qtd = alvo;
        Decimal estoque, ponto;
        // A sum of 0 skips the stock check, as there is nothing to take. The quantity is set
        // beforehand because the check compares against it.
        if (!alvo.isZero() && lerEstoque(it.codigoProduto, &estoque, &ponto) &&
            !verificaEstoque(int(i), estoque, ponto, nullptr)) {
            // The refused line was erased, so the next one now sits at this index and must still
            // be visited. At index 0 the unsigned value wraps round and the loop's increment
            // brings it back to 0.
            --i;
            alterou = true;
            continue;
        }
        postar(itens_[i]);
        alterou = true;
    }
    if (alterou) {
        // Repeated after the loop because a line removed by the stock check did not pass through
        // postar, which would have refreshed totals and header.
        totalizar();
        GravarCabecalho();
        mudou();
    }
    return false;
}

// ---- services ----

void VendaAberta::gravarServico(ServicoAberto& sv)
{
    const Fracao bruto = Fracao(sv.qtd) * Fracao(sv.valor);
    // When the rounding mode gives no value the line keeps the total it already had.
    if (const auto v = ArredondaLinha(bruto, par_.linha.modo)) sv.valorTotal = *v;
    // These eleven values follow the column order of both statements below. The UPDATE appends the
    // pk as $12, so a new column must go in before it and move that number.
    const std::vector<Valor> v = {QString::number(sv.codigoServico), TextoOuNulo(sv.servico.left(60)),
                                  MoedaAberta(sv.valor),    MoedaAberta(sv.custo),
                                  DecAberto(sv.qtd),        MoedaAberta(sv.valorTotal),
                                  TextoOuNulo(sv.aliquota.left(2)),
                                  InteiroOuNulo(sv.pkOrcamentos2),
                                  InteiroOuNulo(sv.numeroOrcamentos1),
                                  InteiroOuNulo(sv.pkOs2),
                                  InteiroOuNulo(sv.numeroOs1)};
    if (sv.pk == 0) {
        const auto r = Q(db_, QStringLiteral("INSERT INTO ") + t_.vendas6 +
                                  QStringLiteral(" (codigo_servico, servico, valor, custo, qtd, valor_total, aliquota, "
                                                 "pk_orcamentos2, numero_orcamentos1, pk_os2, numero_os1) VALUES ($1, $2, $3, "
                                                 "$4, $5, $6, $7, $8, $9, $10, $11) RETURNING pk"),
                         v);
        sv.pk = TxtAberto(r.linhas.at(0).at(0)).toInt();
    } else {
        std::vector<Valor> u = v;
        u.push_back(QString::number(sv.pk));
        Q(db_, QStringLiteral("UPDATE ") + t_.vendas6 +
                   QStringLiteral(" SET codigo_servico = $1, servico = $2, valor = $3, custo = $4, qtd = $5, valor_total "
                                  "= $6, aliquota = $7, pk_orcamentos2 = $8, numero_orcamentos1 = $9, pk_os2 = $10, "
                                  "numero_os1 = $11 WHERE pk = $12"),
          u);
    }
    totalizar();
    GravarCabecalho();
    mudou();
}

// The service's name, value and cost are copied into the line at this moment, so the line holds
// its own figures from here on. False means that the code is not registered and nothing was added.
bool VendaAberta::IncluirServico(int codigo)
{
    const auto r = Q(db_, QStringLiteral("SELECT nome, COALESCE(valor, 0), COALESCE(custo, 0) FROM servicos WHERE codigo = "
                                         "$1::integer"),
                     {QString::number(codigo)});
    if (r.vazio()) {
        interlocutor().alerta(QStringLiteral("Código não encontrado!"));
        return false;
    }
    ServicoAberto sv;
    sv.codigoServico = codigo;
    sv.servico = TxtAberto(r.linhas[0][0]).toUpper();
    sv.valor = MoedaLida(r.linhas[0][1]);
    sv.custo = MoedaLida(r.linhas[0][2]);
    // Added to the list before saving, so that the totals worked out during gravarServico are
    // taken with the line already in the sale, and the new pk lands in the stored element.
    servicos_.push_back(sv);
    // gravarServico does more than the INSERT. If the failure comes after it, in totals or header,
    // the line already has its pk and stays in the list, matching its row; only one still at pk 0
    // is taken out. The exception goes on to the caller either way.
    try {
        gravarServico(servicos_.back());
    } catch (...) {
        // not on screen without its row: a row whose answer was lost is found by reading the rows again
        if (!servicos_.empty() && servicos_.back().pk == 0) servicos_.pop_back();
        throw;
    }
    return true;
}

namespace {

// The service grid's captions of a line's figures.
QString RotuloServicoVenda(const char* coluna)
{
    // The view makes the comparisons below work on the text; comparing the char pointers would
    // test addresses. Anything other than the first two names gets the total's caption.
    const std::string_view c(coluna);
    if (c == "qtd") return QStringLiteral("QTD");
    if (c == "valor") return QStringLiteral("Valor");
    return QStringLiteral("Valor Total");
}

// A service line's quantity and value, and the total the line rounds them to, each within its column
// (worked out in text, never a money value first): else refused to quem naming the field.
bool ServicoCabe(QSqlDatabase db, const QString& tabela, const Decimal& qtd, const Decimal& valor, ModoArredondamento modo,
                 platform::Interlocutor& quem)
{
    std::vector<orders::CampoRascunho> c{{"qtd", qtd.toShortString()}, {"valor", valor.toShortString()}};
    const Decimal total = qtd * valor;
    // The total is checked in the form it will be stored: 3 at 1.259 make 3.777, checked as 3.78
    // when rounding and as 3.77 when truncating. Without a mode no total is checked, as
    // gravarServico decides it through the same setting.
    if (modo == ModoArredondamento::Arredondamento) c.push_back({"valor_total", total.round(2, Decimal::Rounding::ABNT).toString(2)});
    if (modo == ModoArredondamento::Truncamento) c.push_back({"valor_total", total.truncateTo(2).toString(2)});
    return orders::CamposCabem(db, tabela, c, RotuloServicoVenda, quem);
}

}  // namespace

void VendaAberta::AlterarValorServicoDigitado(int linha, const Decimal& valor)
{
    if (linha < 0 || linha >= int(servicos_.size())) return;
    const ServicoAberto& sv = servicos_[size_t(linha)];
    // Checked while the value is still a Decimal, since the conversion to Currency on the next
    // step is meant for figures already known to fit the column. On refusal the line keeps its
    // value.
    if (!ServicoCabe(db_, t_.vendas6, sv.qtd, valor, par_.linha.modo, interlocutor())) return;
    AlterarValorServico(linha, valor.toCurrency());
}

// Takes the value as given, without the column check; typed input comes in through
// AlterarValorServicoDigitado, which checks first.
void VendaAberta::AlterarValorServico(int linha, Currency valor)
{
    if (linha < 0 || linha >= int(servicos_.size())) return;
    servicos_[size_t(linha)].valor = valor;
    gravarServico(servicos_[size_t(linha)]);
}

void VendaAberta::AlterarQtdServico(int linha, Decimal qtd)
{
    if (linha < 0 || linha >= int(servicos_.size())) return;
    // A quantity of zero or less becomes 1, so clearing the cell leaves one service and not an
    // empty line.
    const Decimal nova = qtd > Decimal() ? qtd : Decimal::fromInt(1);
    // Tested before the assignment, so a refused quantity does not stay in the line on screen. The
    // value counts too, because the product of both has to fit the total's column.
    if (!ServicoCabe(db_, t_.vendas6, nova, Decimal::fromCurrency(servicos_[size_t(linha)].valor), par_.linha.modo, interlocutor()))
        return;
    servicos_[size_t(linha)].qtd = nova;
    gravarServico(servicos_[size_t(linha)]);
}

// The row is deleted before the line leaves servicos_, because its pk is read from there. The
// totals come after the erase so that they no longer include it. False means a bad index or a
// refusal by the user, with nothing changed.
bool VendaAberta::ExcluirServico(int linha)
{
    if (linha < 0 || linha >= int(servicos_.size())) return false;
    if (!interlocutor().pergunta(QStringLiteral("Deseja realmente excluir este registro?"))) return false;
    Q(db_, QStringLiteral("DELETE FROM ") + t_.vendas6 + QStringLiteral(" WHERE pk = $1"),
      {QString::number(servicos_[size_t(linha)].pk)});
    servicos_.erase(servicos_.begin() + linha);
    totalizar();
    GravarCabecalho();
    soltarAdiantamentosSemLinhas();
    mudou();
    return true;
}

}  // namespace TelaVenda
