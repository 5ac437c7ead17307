// The open sale's prices: the product's price, price tables, unit value, margin, fiscal profile, total.
#include "sales/screen/venda_aberta.h"
#include "sales/screen/venda_aberta_interno.h"

#include "cash/funcoes_caixa.h"
#include "shell/principal/acesso/usuarios.h"

namespace TelaVenda {

using namespace aberta;

// ---- item entry ----

Decimal VendaAberta::precoDoProduto(const ProdutoVenda& p) const
{
    // The promotion is judged against the business clock's date, the same clock AlterarTipoVenda
    // uses to reprice the lines.
    const QDate hoje = UFuncoesCaixa::RelogioNegocio::Hoje();
    const bool promocao = DentroDaPromocao(p, hoje);
    // This test comes first, so for an fp product in branch 4 neither the sale type nor a running
    // promotion changes the price.
    if (par_.ramoAtividade == 4 && p.fp) return p.precoFarmaciaPopular;
    if (cab_.tipo == QLatin1String("V")) return promocao ? p.precoPromocao : p.precoVista;
    if (cab_.tipo == QLatin1String("P")) {
        if (par_.promocaoSomenteAVista && promocao) return p.precoPromocao;
        return p.precoPrazo;
    }
    // A sale type other than V or P gets the plain cash price, even while a promotion runs.
    return p.precoVista;
}

// Builds a row from the product without writing it or adding it to itens_; the caller does that.
// An empty result means no row: no table registered, no table chosen, or no weight read. The order
// matters: the unit value is settled first, the total comes from it, a label may then replace
// total and quantity, and the ICMS amount is taken last from the total that remains.
std::optional<ItemAberto> VendaAberta::configurar(const ProdutoVenda& p, bool etiqueta)
{
    ItemAberto it;
    const bool pdv = par_.modoPdv;
    it.codigoString = QString::number(p.codigo);
    it.nome = p.nome;
    it.un = p.un;
    it.linha.qtd = p.qtd;
    it.codigoProduto = p.codigo;
    it.ml = p.ml;
    // In PDV mode both flags stay off, so the quantity rule further down treats every product as a
    // plain one.
    it.grade = !pdv && p.controlarGrade;
    it.lote = !pdv && p.controlarLote;
    it.ncm = p.ncm;
    it.rateioDesconto = p.rateioDesconto;
    it.tipo = p.tipo.isEmpty() ? QStringLiteral("P") : p.tipo;
    if (p.temPerfil) {
        it.codigoCfop = p.perfilCodigo;
        it.cfop = p.cfop;
        it.cstIcms = p.cstIcms;
        it.cstPis = p.cstPis;
        it.cstCofins = p.cstCofins;
        it.cstIpi = p.cstIpi;
        it.pis = p.pis;
        it.cofins = p.cofins;
    } else {
        // Without a profile loaded only its code is set, picked by whether the sale is for SAT.
        // The CFOP, CST and rate fields keep their initial values.
        it.codigoCfop = cab_.np == QLatin1String("S") ? p.perfilFiscalSat : p.perfilFiscal;
    }
    if (cab_.np == QLatin1String("S")) {
        // The missing fields are gathered into one alert. It only warns: the row is still built
        // and returned.
        QString faltam;
        if (it.un.trimmed().isEmpty()) faltam += QStringLiteral(" UN");
        if (it.cfop.trimmed().isEmpty()) faltam += QStringLiteral(" CFOP");
        if (it.codigoCfop == 0) faltam += QStringLiteral(" Perfil Fiscal");
        if (it.ncm.trimmed().isEmpty()) faltam += QStringLiteral(" NCM");
        if (!faltam.isEmpty())
            interlocutor().alerta(QStringLiteral("Favor Verifique os Campos") + faltam +
                                  QStringLiteral(" Para prosseguir com a emissão do SAT."));
    }
    // A product priced by table takes the chosen table's price and quantity instead of its own.
    bool porTabela = false;
    if (p.usaTabelaPreco && ativarAviso) {
        const std::vector<LinhaTabelaPrecoVenda> tabelas = orders::TabelasDePreco(db_, QString::number(p.codigo));
        if (tabelas.empty()) {
            interlocutor().alerta(
                QStringLiteral("Nenhuma Tabela de Preço Cadastrada Para esse produto, Favor verificar"));
            return std::nullopt;
        }
        const auto escolha = escolherTabelaPreco ? escolherTabelaPreco(p.codigo, tabelas) : std::nullopt;
        // A picker that was never set counts as a cancelled choice, so the product is not added at
        // its own price instead.
        if (!escolha) return std::nullopt;
        porTabela = true;
        it.linha.valorUn = Decimal::fromCurrency(escolha->preco);
        it.linha.qtd = escolha->qtd;
        it.comissaoTabelaPreco = escolha->comissao;
        it.nomeTabelaPreco = escolha->tabela.left(60);
        if (par_.mesclarTabelaPreco) it.nome = (it.nome + QLatin1Char(' ') + escolha->tabela).left(100);
    }
    if (par_.ramoAtividade == 4) it.qtdComprimidos = p.qtdFracionada;
    // A table price rules out the fp treatment, even for an fp product in branch 4.
    const bool farmaciaPopular = !porTabela && par_.ramoAtividade == 4 && p.fp;
    it.fp = farmaciaPopular;
    if (!porTabela) {
        it.linha.valorUn = precoDoProduto(p);
        // The chilled price serves one product: the flag drops here even when this product has
        // none and keeps its normal price. A row priced by table, or any row in branch 4, leaves
        // the flag set for a later product.
        if (par_.ramoAtividade != 4 && precoGelado) {
            if (p.precoGelado > Decimal()) it.linha.valorUn = p.precoGelado;
            precoGelado = false;
        }
    }
    if (farmaciaPopular) {
        // The fp total counts units in qtdComprimidos, not the row's quantity: 30 units at 0.10
        // give 3.00.
        it.valorFp = ABNT(Fracao(it.linha.valorUn) * Fracao(it.qtdComprimidos));
        it.linha.valorTotal = it.valorFp;
    } else if (par_.ramoAtividade == 4) {
        // Branch 4 keeps four decimals in the total, rounding half up: 3 at 1.3333 stays 3.9999.
        it.linha.valorTotal = (Fracao(it.linha.qtd) * Fracao(it.linha.valorUn)).moeda(4, Arredondamento::HalfUp);
    } else {
        it.linha.valorTotal = ABNT(Fracao(it.linha.qtd) * Fracao(it.linha.valorUn));
    }
    if (etiqueta) {
        // The label's value is taken as the total and the quantity is worked back from it: 12.50
        // at 5.00 a unit gives 2.5. When the code yields no value, the total and quantity computed
        // above stand.
        if (const auto valor = UFuncoesGerais::ValorDaEtiqueta(p.codigoBipe, par_.etiqueta)) {
            it.linha.valorTotal = valor->toCurrency();
            it.linha.qtd = UFuncoesVendas::CalculaQtdPeloValorTotal(it.linha.valorTotal, it.linha.valorUn,
                                                                    par_.linha.casasValorUn, par_.casasQtd,
                                                                    par_.ramoAtividade);
        }
    }
    it.custoUn = p.custo;
    if (!p.aliquota.trimmed().isEmpty()) it.aliquota = p.aliquota;
    const QString modelo = par_.modeloBalanca;
    // The scale is read only for a KG product with a scale model configured. Labels are left out
    // because their quantity comes from the printed value, and imported rows because they must not
    // wait for a weighing.
    if (!etiqueta && p.balanca && p.un.trimmed().toUpper() == QLatin1String("KG") && !modelo.isEmpty() &&
        modelo.compare(QLatin1String("Nenhum"), Qt::CaseInsensitive) != 0 && !importando) {
        bool convertido = false;
        const Decimal peso = lerPeso ? lerPeso(convertido) : Decimal();
        // With no reader set the weight is zero, so a missing reader and a failed weighing both
        // end without a row.
        if (!(peso > Decimal())) return std::nullopt;
        it.linha.qtd = peso;
        if (convertido) it.un = QStringLiteral("UN");
    } else if (!etiqueta) {
        if (!it.grade && !it.lote) {
            if (it.linha.qtd.isZero()) it.linha.qtd = Decimal::fromInt(1);
        } else {
            // A product with grade or lot control starts at zero quantity and total, whatever
            // quantity the product or its price table brought.
            it.linha.qtd = Decimal();
            it.linha.valorTotal = Currency();
        }
    }
    // The profile's rate fills in only when the row has none. A total of 50.00 at 18 gives 9.00,
    // and a grade or lot row gives zero because its total was cleared above.
    if (it.icms.isZero() && p.temPerfil) {
        it.icms = p.icms;
        it.valorIcms = (Fracao(it.linha.valorTotal) * Fracao(it.icms) / Fracao::inteiro(100)).moeda(4, Arredondamento::HalfUp);
    }
    if (farmaciaPopular) {
        const Fracao v = Fracao(it.linha.valorUn) * Fracao(it.qtdComprimidos);
        // When the rounding mode gives no value, the ABNT amount computed earlier stays.
        if (const auto r = ArredondaLinha(v, par_.linha.modo)) it.valorFp = *r;
    }
    return it;
}

// Sets a row's unit value and derives its margin from the cost. incluido turns true only at the
// end, so each early return tells the caller that nothing changed.
ResultadoItem VendaAberta::AlterarValorUnitario(ModoItem modo, int linhaOuNumero, Decimal valorUn)
{
    ResultadoItem res;
    ItemAberto* const linhaIt = linhaEditada(modo, linhaOuNumero, res, false);
    if (!linhaIt) return res;
    ItemAberto& it = *linhaIt;
    if (valorUn.isZero()) {
        interlocutor().alerta(QStringLiteral("Valor unitário não pode ser ZERO, verifique!"));
        return res;
    }
    // Retyping the same value needs no manager. A refusal returns before the row is touched, and
    // an approval is logged before the change is made.
    if (valorUn != it.linha.valorUn && par_.pedirSenhaAlterarValorUn) {
        if (!UFuncoesUsuarios::VerficaUsuarioGerente()) return res;
        const QDateTime agora = UFuncoesCaixa::RelogioNegocio::Agora();
        UFuncoesUsuarios::LogGerente(QString::number(UFuncoesCaixa::Host().UsuarioId()) + QLatin1Char('-') +
                                         UFuncoesCaixa::Host().UsuarioLogin(),
                                     UFuncoesUsuarios::usuario_gerente(), agora.date(), agora,
                                     QStringLiteral("Inclusão de Vendas"),
                                     QStringLiteral("Alteração de Preço Unitário"), db_);
    }
    it.linha.valorUn = valorUn;
    // The margin is the markup over cost: 15.00 over a cost of 10.00 gives 50. A row without cost
    // keeps its margin, which also avoids a division by zero.
    if (it.custoUn > Decimal())
        it.ml = (Fracao(valorUn) * Fracao::inteiro(100) / Fracao(it.custoUn) - Fracao::inteiro(100))
                    .decimal(2, Arredondamento::ABNT);
    postar(it);
    res.incluido = true;
    mudou();
    return res;
}

// The reverse of AlterarValorUnitario: the margin is given and the unit value follows from the
// cost. False means either a row out of range or a refused manager release.
bool VendaAberta::AlterarMargem(int linha, Decimal ml)
{
    if (linha < 0 || linha >= int(itens_.size())) return false;
    ItemAberto& it = itens_[size_t(linha)];
    // Only lowering the margin asks for a manager; raising it goes through.
    if (ml < it.ml && par_.pedirSenhaAlterarValorUn && !UFuncoesUsuarios::VerficaUsuarioGerente()) {
        // The row is unchanged, but the change is still signalled so that whatever shows the typed
        // margin can go back to the stored one.
        mudou();
        return false;
    }
    it.ml = ml;
    // A cost of 10.00 with margin 50 gives 15.00. The margin stays as typed and is not worked out
    // again from the rounded price.
    it.linha.valorUn = (Fracao(it.custoUn) * (Fracao::inteiro(1) + Fracao(ml) / Fracao::inteiro(100)))
                           .decimal(2, Arredondamento::ABNT);
    postar(it);
    mudou();
    return true;
}

// Takes the profile code as typed. Empty text stores code 1 and succeeds; text that is no number,
// or a code not found, stores 0 and fails. Neither case touches the row's other fiscal fields.
bool VendaAberta::AlterarPerfil(int linha, const QString& texto)
{
    if (linha < 0 || linha >= int(itens_.size())) return false;
    ItemAberto& it = itens_[size_t(linha)];
    const QString t = texto.trimmed();
    if (t.isEmpty()) {
        it.codigoCfop = 1;
        gravarItem(it);
        mudou();
        return true;
    }
    bool numero = false;
    const int codigo = t.toInt(&numero);
    // Text that does not fit an integer never reaches the database; its empty result falls into
    // the same branch as an unknown code.
    const auto r = numero ? Q(db_, QStringLiteral("SELECT ") + QLatin1String(kColunasPerfilFiscal) +
                                       QStringLiteral(" FROM configuracao_cfop f WHERE f.codigo = $1::integer"),
                              {QString::number(codigo)})
                          : pgdireto::Resultado();
    if (r.vazio()) {
        it.codigoCfop = 0;
        gravarItem(it);
        mudou();
        interlocutor().alerta(QStringLiteral("Perfil não encontrado!"));
        return false;
    }
    // The row's ICMS rate stays; its amounts start again.
    const Decimal icms = it.icms;
    // The copy would overwrite the rate, which is why it is saved before and put back after.
    CopiarPerfilFiscal(it, r.linhas[0], 0);
    it.icms = icms;
    it.valorIcms = Currency();
    postar(it);
    mudou();
    return true;
}

// Sets a row's total and works the quantity back from it, leaving the unit value alone: 20.00 at
// 8.00 gives 2.5.
ResultadoItem VendaAberta::AlterarValorTotal(ModoItem modo, int linhaOuNumero, Currency total)
{
    ResultadoItem res;
    ItemAberto* const linhaIt = linhaEditada(modo, linhaOuNumero, res, true);
    if (!linhaIt) return res;
    ItemAberto& it = *linhaIt;
    // A row whose quantity is bound to its budget refuses a new total; entering the same total is
    // let through.
    if (total != it.linha.valorTotal && quantidadeDoOrcamento(it)) return res;
    it.linha.valorTotal = total;
    it.linha.qtd = UFuncoesVendas::CalculaQtdPeloValorTotal(total, it.linha.valorUn, par_.linha.casasValorUn,
                                                            par_.casasQtd, par_.ramoAtividade)
                       .roundTo(4);
    postar(it);
    res.incluido = true;
    mudou();
    return res;
}

// ---- header ----

void VendaAberta::AlterarTipoVenda(bool pagamentoAberto)
{
    // Anything other than V, including an empty type, switches to V.
    cab_.tipo = cab_.tipo == QLatin1String("V") ? QStringLiteral("P") : QStringLiteral("V");
    const TipoVenda tipo = cab_.tipo == QLatin1String("P") ? TipoVenda::Prazo : TipoVenda::Vista;
    if (tipo == TipoVenda::Prazo && cab_.codigoCliente > 0) {
        const auto r = Q(db_, QStringLiteral("SELECT permitir_venda_prazo FROM clientes WHERE codigo = $1::integer"),
                         {QString::number(cab_.codigoCliente)});
        // Only an explicit N forbids the credit sale; a client whose row is not found is allowed
        // it.
        const bool permite = r.vazio() || TxtAberto(r.linhas[0][0]).trimmed().toUpper() != QLatin1String("N");
        const EscolhaTipo e = EscolheTipoVenda(tipo, true, permite);
        if (!e.alerta.isEmpty()) {
            interlocutor().alerta(e.alerta);
            cab_.tipo = QStringLiteral("V");
        }
    }
    // The lines are priced by the new type, in one read of their products.
    QStringList codigos;
    // Rows brought from a budget keep their agreed prices, so they are left out here and skipped
    // again in the loop below.
    for (const ItemAberto& it : itens_)
        if (it.codigoProduto > 0 && it.pkOrcamentos2 == 0) codigos << QString::number(it.codigoProduto);
    if (!codigos.isEmpty()) {
        const auto r = Q(db_, QStringLiteral("SELECT codigo, preco_vista, preco_prazo, preco_promocao, data_inicio_promocao, "
                                             "data_fim_promocao, usa_tabela_preco FROM produtos WHERE codigo = "
                                             "ANY(string_to_array($1, ',')::bigint[])"),
                         {codigos.join(QLatin1Char(','))});
        // Keyed by product code, so several rows of one product share a single entry.
        std::map<qint64, PrecoProduto> precos;
        for (const auto& l : r.linhas) {
            PrecoProduto p;
            p.precoVista = DecLido(l[1]);
            p.precoPrazo = DecLido(l[2]);
            p.precoPromocao = DecLido(l[3]);
            // Only the first ten characters are parsed, so a time after the date does not spoil
            // it.
            p.inicioPromocao = QDate::fromString(TxtAberto(l[4]).left(10), Qt::ISODate);
            p.fimPromocao = QDate::fromString(TxtAberto(l[5]).left(10), Qt::ISODate);
            p.usaTabelaPreco = SimLido(l[6]);
            precos[TxtAberto(l[0]).toLongLong()] = p;
        }
        ParametrosRepreco rp;
        rp.linha = par_.linha;
        rp.promocaoSomenteAVista = par_.promocaoSomenteAVista;
        rp.recalculaValorVenda = par_.recalculaValorVenda;
        rp.pagamentoAberto = pagamentoAberto;
        // Read again from the header because a refused credit sale has put the type back to V
        // since it was first computed.
        const TipoVenda novo = cab_.tipo == QLatin1String("P") ? TipoVenda::Prazo : TipoVenda::Vista;
        for (ItemAberto& it : itens_) {
            const auto p = precos.find(it.codigoProduto);
            if (p == precos.end() || it.pkOrcamentos2 != 0) continue;
            const LinhaItem antes = it.linha;
            it.linha = ReprecaLinha(it.linha, p->second, novo, rp, UFuncoesCaixa::RelogioNegocio::Hoje());
            // Only rows whose unit value or total really moved are posted.
            if (it.linha.valorUn != antes.valorUn || it.linha.valorTotal != antes.valorTotal) postar(it);
        }
    }
    // Runs even when no row was repriced, since the type itself changed and the header must carry
    // it.
    totalizar();
    GravarCabecalho();
    mudou();
}

}  // namespace TelaVenda
