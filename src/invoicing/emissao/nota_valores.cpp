// The note's values, payment, instalments and volumes.

#include "invoicing/emissao/nota_nfe.h"

#include "platform/pg/pgdireto.h"
#include "shell/funcoes_sql.h"

#include <QSqlQuery>

#include <stdexcept>

namespace nfeemissao {

namespace {

// DefinirPagamento accepts these six column names and no others, and the payment sums walk the
// same list. They must stay in lower case, because the name asked for is lowered before the lookup
// and before the comparison in the loop.
const QStringList kColunasPagamentoNota = {QStringLiteral("dinheiro"), QStringLiteral("cheque_bom"), QStringLiteral("cheque_pre"),
                                           QStringLiteral("cartao"),   QStringLiteral("ticket"),     QStringLiteral("outros")};

// Amounts go to the database as text with two decimals, so no binary floating-point value comes
// between the exact money and the numeric column.
QVariant moedaValores(Currency c) { return c.roundABNT(2).toString(2); }

}  // namespace

// Rebuilds the note's stored values from its items: reads the rows of nota2, refreshes the by-unit
// IPI, sums the items with TotalizarItens, adds the header's own amounts through TotalizarNota and
// stores the result with the change in a single Gravar. The item totals are returned to the
// caller; a note without a number yields empty totals and writes nothing.
TotaisItensNFe NotaNFe::AtualizaValores()
{
    if (!m_numero)
        return {};
    std::vector<ItemTotalNFe> itens = LerItensTotais(m_db, m_numero, m_loja);
    // a by-unit IPI is kept on its row, written only when it changed (one statement for all)
    QStringList valores;
    // $1 is the store, so the row pairs start at $2. After the first changed item p holds three
    // values and the placeholder reads ($2, $3); the second item gives ($4, $5). Both values must
    // be pushed before the placeholder is built.
    std::vector<pgdireto::Valor> p{QString::number(m_loja)};
    for (ItemTotalNFe& i : itens) {
        if (!i.comProduto)
            continue;
        const auto ipi = IpiPorUnidade(i);
        // No value means the item's IPI is not reckoned by unit, and its stored amount is left as
        // it is.
        if (!ipi || *ipi == i.valorIpi)
            continue;
        i.valorIpi = *ipi;
        p.push_back(QString::number(i.pk));
        p.push_back(ipi->toString(2));
        valores << QStringLiteral("($%1::integer, $%2::numeric)").arg(p.size() - 1).arg(p.size());
    }
    // With no changed item the VALUES list would be empty, which is not valid SQL.
    if (!valores.isEmpty())
        pgdireto::Executa(m_db,
                          QStringLiteral("UPDATE nota2 SET valor_ipi = v.ipi FROM (VALUES %1) AS v(pk, ipi) "
                                         "WHERE nota2.pk = v.pk AND nota2.loja = $1::integer").arg(valores.join(u',')),
                          p);
    const TotaisItensNFe t = TotalizarItens(itens, m_ctx.parametros.regimeCrt);
    // These amounts belong to the header and not to the items. They are read as stored, and
    // TotalizarNota then fills the two subtotals and valorNota in the same structure.
    ValoresNotaNFe v;
    v.valorFrete = Moeda(QStringLiteral("valor_frete"));
    v.valorSeguro = Moeda(QStringLiteral("valor_seguro"));
    v.valorDespesas = Moeda(QStringLiteral("valor_despesas"));
    v.despesaFinanceira = Moeda(QStringLiteral("despesa_financeira"));
    v.embalagem = Moeda(QStringLiteral("embalagem"));
    v.desconto = Moeda(QStringLiteral("desconto"));
    v.valorIss = Moeda(QStringLiteral("valor_iss"));
    v.frete2 = Moeda(QStringLiteral("frete2"));
    v.complemento2 = Moeda(QStringLiteral("complemento2"));
    v.outros2 = Moeda(QStringLiteral("outros2"));
    v.desconto2 = Moeda(QStringLiteral("desconto2"));
    TotalizarNota(t, v);
    std::vector<std::pair<QString, QVariant>> colunas = {
        {QStringLiteral("base_iss"), moedaValores(t.baseIss)},
        {QStringLiteral("base_icms"), moedaValores(t.baseIcms)},
        {QStringLiteral("valor_icms"), moedaValores(t.valorIcms)},
        {QStringLiteral("base_ipi"), moedaValores(t.baseIpi)},
        {QStringLiteral("valor_ipi"), moedaValores(t.valorIpi)},
        {QStringLiteral("valor_produtos"), moedaValores(t.valorProdutos)},
        {QStringLiteral("valor_servicos"), moedaValores(t.valorServicos)},
        {QStringLiteral("base_subs"), moedaValores(t.baseSubs)},
        {QStringLiteral("icms_subs"), moedaValores(t.icmsSubs)},
        {QStringLiteral("descarga2"), moedaValores(t.ipiDevolvido)},
        {QStringLiteral("subtotal1"), moedaValores(v.subtotal1)},
        {QStringLiteral("subtotal2"), moedaValores(v.subtotal2)},
        {QStringLiteral("valor_nota"), moedaValores(v.valorNota)},
    };
    // the change, as if "Dinheiro" were left
    const bool vista = Texto(QStringLiteral("tipo")) == QLatin1String("0");
    Currency pagos;
    // On a note that is not cash (tipo other than "0") the six payment columns are cleared. On a
    // cash note they are summed here and keep what they hold.
    for (const QString& c : kColunasPagamentoNota) {
        if (!vista)
            colunas.emplace_back(c, moedaValores(Currency()));
        pagos += Moeda(c).roundABNT(2);
    }
    // With a note of 87.50 and 100.00 in dinheiro the change is 12.50. When the payments fall
    // short it is negative: 80.00 paid gives -7.50. It is not cut at zero.
    colunas.emplace_back(QStringLiteral("troco"), moedaValores(vista ? pagos - v.valorNota : Currency()));
    Gravar(colunas);
    return t;
}

// The short form of AtualizaValores: it takes the item totals from the note's own columns instead
// of reading the items again, and stores just the two subtotals and valor_nota. It is therefore as
// current as the last AtualizaValores; after a change to the items the full method is the one to
// call. The tax bases stay at zero in `t` because TotalizarNota does not use them.
void NotaNFe::AtualizaValores1()
{
    ValoresNotaNFe v;
    TotaisItensNFe t;
    t.valorProdutos = Moeda(QStringLiteral("valor_produtos"));
    t.valorServicos = Moeda(QStringLiteral("valor_servicos"));
    t.icmsSubs = Moeda(QStringLiteral("icms_subs"));
    t.valorIpi = Moeda(QStringLiteral("valor_ipi"));
    // The returned IPI lives in the column descarga2, where AtualizaValores puts it. The two
    // methods must keep to the same column.
    t.ipiDevolvido = Moeda(QStringLiteral("descarga2"));
    v.valorFrete = Moeda(QStringLiteral("valor_frete"));
    v.valorSeguro = Moeda(QStringLiteral("valor_seguro"));
    v.valorDespesas = Moeda(QStringLiteral("valor_despesas"));
    v.despesaFinanceira = Moeda(QStringLiteral("despesa_financeira"));
    v.embalagem = Moeda(QStringLiteral("embalagem"));
    v.desconto = Moeda(QStringLiteral("desconto"));
    v.valorIss = Moeda(QStringLiteral("valor_iss"));
    v.frete2 = Moeda(QStringLiteral("frete2"));
    v.complemento2 = Moeda(QStringLiteral("complemento2"));
    v.outros2 = Moeda(QStringLiteral("outros2"));
    v.desconto2 = Moeda(QStringLiteral("desconto2"));
    TotalizarNota(t, v);
    Gravar({{QStringLiteral("subtotal1"), moedaValores(v.subtotal1)},
            {QStringLiteral("subtotal2"), moedaValores(v.subtotal2)},
            {QStringLiteral("valor_nota"), moedaValores(v.valorNota)}});
}

// Sets one payment column and works out the change again. A note that may not be edited gets the
// refusal of SomenteEdicao, while an unknown column throws, as it is an error of the caller and
// not of the user. If the note is not cash, the six columns and the change are stored as zero,
// whatever `valor` holds.
RespostaNFe NotaNFe::DefinirPagamento(const QString& coluna, Currency valor)
{
    const RespostaNFe r = SomenteEdicao();
    if (!r.Ok())
        return r;
    if (!kColunasPagamentoNota.contains(coluna.toLower()))
        throw std::invalid_argument("coluna de pagamento desconhecida");
    // The change below is measured against valor_nota, so the note's value is worked out first.
    AtualizaValores1();
    std::vector<std::pair<QString, QVariant>> colunas;
    const bool vista = Texto(QStringLiteral("tipo")) == QLatin1String("0");
    Currency pagos;
    for (const QString& c : kColunasPagamentoNota) {
        // The column being set takes the new amount and the other five keep their stored ones, so
        // the sum already counts the payment that is not saved yet.
        const Currency v = c == coluna.toLower() ? valor : Moeda(c);
        colunas.emplace_back(c, moedaValores(vista ? v : Currency()));
        pagos += v.roundABNT(2);
    }
    // For a note of 100.00 with 50.00 in dinheiro and 60.00 now set in cartao, pagos is 110.00 and
    // troco 10.00.
    colunas.emplace_back(QStringLiteral("troco"), moedaValores(vista ? pagos - Moeda(QStringLiteral("valor_nota")) : Currency()));
    Gravar(colunas);
    return RespostaNFe::Sim();
}

// Stores the payment type and tells the form which page to move to when the current one no longer
// fits. Type "0" is cash and "1" is by instalments. An empty page in the answer means the form can
// stay where it is.
RespostaNFe NotaNFe::DefinirTipoPagamento(const QString& tipo, PaginaNFe pagina)
{
    const RespostaNFe r = SomenteEdicao();
    if (!r.Ok())
        return r;
    Gravar({{QStringLiteral("tipo"), tipo}});
    RespostaNFe out = RespostaNFe::Sim();
    // Every type but "1" drops the note's instalments, so switching away and back to "1" starts
    // with none and a plan has to be chosen again.
    if (tipo != QLatin1String("1")) {
        if (tipo == QLatin1String("0") && pagina == PaginaNFe::Parcelas)
            out.pagina = PaginaNFe::AVista;
        // Type "2" fits neither the instalment page nor the cash page, as EntrarPagina refuses
        // both for it, so the form goes to the values page.
        if (tipo == QLatin1String("2") && (pagina == PaginaNFe::Parcelas || pagina == PaginaNFe::AVista))
            out.pagina = PaginaNFe::Valores;
        funcoes::ExecuteSQL(QStringLiteral("DELETE FROM nota3 WHERE numero = :wNumero AND loja = :wLoja"), Chave(), m_db);
    } else if (pagina == PaginaNFe::AVista) {
        out.pagina = PaginaNFe::Parcelas;
    }
    return out;
}

// Decides whether a page may be opened and which field takes the focus. Outside editing every page
// opens and nothing is recalculated. While editing, the values are refreshed first, even when the
// page is then refused, and a refusal names the page that suits the note's payment type.
RespostaNFe NotaNFe::EntrarPagina(PaginaNFe pagina)
{
    if (!m_editando)
        return RespostaNFe::Sim();
    // Comes before the checks so that the instalment and cash pages start from totals that match
    // the items.
    AtualizaValores();
    AtualizaSQL();
    const QString tipo = Texto(QStringLiteral("tipo"));
    if (pagina == PaginaNFe::Parcelas) {
        if (tipo == QLatin1String("0"))
            return RespostaNFe::Nao(QStringLiteral("Nota A Vista !"), PaginaNFe::AVista, CampoNFe::Dinheiro);
        if (tipo != QLatin1String("1"))
            return RespostaNFe::Nao(QStringLiteral("Nota Sem Tipo De Pagto !"), PaginaNFe::Principal);
        return RespostaNFe::Sim(CampoNFe::Parcelamento);
    }
    if (pagina == PaginaNFe::AVista) {
        if (tipo == QLatin1String("1"))
            return RespostaNFe::Nao(QStringLiteral("Nota A Prazo !"), PaginaNFe::Parcelas, CampoNFe::Parcelamento);
        if (tipo != QLatin1String("0"))
            return RespostaNFe::Nao(QStringLiteral("Nota Sem Tipo De Pagto !"), PaginaNFe::Principal);
        return RespostaNFe::Sim(CampoNFe::Dinheiro);
    }
    if (pagina == PaginaNFe::Volumes)
        return RespostaNFe::Sim(CampoNFe::QuantidadeVolume);
    return RespostaNFe::Sim();
}

// The descriptions serve as keys too: EscolherPlano finds the plan by the exact text listed here.
QStringList NotaNFe::Planos() const
{
    QSqlQuery q(m_db);
    funcoes::Executa(q, QStringLiteral("SELECT descricao FROM parcelas ORDER BY descricao"));
    QStringList s;
    while (q.next())
        s << q.value(0).toString();
    return s;
}

// The order by pk is part of the contract: Recalcular turns a key into a position in this list,
// and that position decides which instalments absorb a difference.
std::vector<ParcelaNFe> NotaNFe::Parcelas() const
{
    std::vector<ParcelaNFe> out;
    if (!m_numero)
        return out;
    QSqlQuery q(m_db);
    // High precision makes the driver hand numeric columns over as text, which MoedaTexto then
    // reads exactly; a double could alter the cents.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    funcoes::Executa(q, QStringLiteral("SELECT pk, vencimento, valor FROM nota3 WHERE numero = :wNumero AND loja = :wLoja ORDER BY pk"),
                     Chave());
    while (q.next())
        out.push_back(ParcelaNFe{q.value(0).toLongLong(), q.value(1).toDate(), MoedaTexto(q.value(2).toString())});
    return out;
}

// Replaces all the instalments of the note. The delete and the inserts share one transaction, so
// the note is not left with half a plan. An empty list simply clears them.
void NotaNFe::RegravarParcelas(const std::vector<ParcelaNFe>& parcelas)
{
    funcoes::EmTransacao(m_db, [&] {
        funcoes::ExecuteSQL(QStringLiteral("DELETE FROM nota3 WHERE numero = :wNumero AND loja = :wLoja"), Chave(), m_db);
        for (const ParcelaNFe& p : parcelas) {
            // The pk in the incoming instalments is ignored (ParcelasDoPlano leaves it at 0); each
            // row gets its key here.
            const int pk = Sequencia(QStringLiteral("nota3"), QStringLiteral("pk"));
            funcoes::ExecuteSQL(QStringLiteral("INSERT INTO nota3 (pk, numero, loja, vencimento, valor) "
                                               "VALUES (:pPk, :wNumero, :wLoja, :pVenc, CAST(:pValor AS numeric))"),
                                Chave({{QStringLiteral(":pPk"), pk},
                                       {QStringLiteral(":pVenc"), p.vencimento},
                                       {QStringLiteral(":pValor"), p.valor.roundABNT(2).toString(2)}}),
                                m_db);
        }
    });
}

// Splits the note's value by a stored plan and replaces the instalments already there, including
// amounts and dates adjusted through Recalcular. It reads valor_nota as stored, so the totals must
// be up to date before the call.
RespostaNFe NotaNFe::EscolherPlano(const QString& descricao)
{
    const RespostaNFe r = SomenteEdicao();
    if (!r.Ok())
        return r;
    const Currency total = Moeda(QStringLiteral("valor_nota"));
    if (total.isZero())
        return RespostaNFe::Nao(QStringLiteral("Nota Sem Valor !"));
    // Builds the list COALESCE(parc1, 0) to COALESCE(parc12, 0). An unfilled column arrives as
    // zero, which ParcelasDoPlano skips, except in the first position.
    QStringList colunas;
    for (int i = 1; i <= 12; ++i)
        colunas << QStringLiteral("COALESCE(parc%1, 0)").arg(i);
    QSqlQuery q(m_db);
    funcoes::Executa(q, QStringLiteral("SELECT %1 FROM parcelas WHERE descricao = :pDescricao LIMIT 1").arg(colunas.join(u',')),
                     {{QStringLiteral(":pDescricao"), descricao}});
    if (!q.next())
        return RespostaNFe::Nao(QStringLiteral("Tipo Parcelamento não Selecionado !"));
    std::vector<int> dias;
    for (int i = 0; i < 12; ++i)
        dias.push_back(q.value(i).toInt());
    // A note of 100.00 with days 30, 60 and 90 gives 33.34, 33.33 and 33.33, due that many days
    // after emissao.
    RegravarParcelas(ParcelasDoPlano(total, Valor(QStringLiteral("emissao")).toDate(), dias));
    return RespostaNFe::Sim();
}

// Gives one instalment a new date and amount and lets RecalcularParcelas spread the difference
// over others. The outcome is complete in memory before the first UPDATE, so a refusal leaves the
// table untouched.
RespostaNFe NotaNFe::Recalcular(qint64 pk, const QDate& vencimento, Currency valor)
{
    const RespostaNFe r = SomenteEdicao();
    if (!r.Ok())
        return r;
    if (!vencimento.isValid())
        return RespostaNFe::Nao(QStringLiteral("Data Para Recalcular Parcela não Foi informada !"));
    if (valor <= Currency())
        return RespostaNFe::Nao(QStringLiteral("Valor inválido Para Recalcular Parcela !"));
    std::vector<ParcelaNFe> parcelas = Parcelas();
    // RecalcularParcelas works by position, so the key is looked up in the list; -1 remains when
    // pk is not among this note's instalments.
    int indice = -1;
    std::vector<Currency> valores;
    for (size_t i = 0; i < parcelas.size(); ++i) {
        valores.push_back(parcelas[i].valor);
        if (parcelas[i].pk == pk)
            indice = int(i);
    }
    if (indice < 0)
        return RespostaNFe::Nao(QStringLiteral("Parcela não Foi Selecionada !"));
    const RecalculoNFe rec = RecalcularParcelas(valores, indice, valor);
    if (!rec.erro.isEmpty())
        return RespostaNFe::Nao(rec.erro);
    funcoes::EmTransacao(m_db, [&] {
        for (size_t i = 0; i < parcelas.size(); ++i) {
            // Just the chosen instalment changes its date. The others can change in amount but
            // keep their due dates.
            const QDate venc = int(i) == indice ? vencimento : parcelas[i].vencimento;
            // Rows with the same amount and date are not written: moving the date alone updates
            // one row.
            if (rec.valores[i] == parcelas[i].valor && venc == parcelas[i].vencimento)
                continue;
            funcoes::ExecuteSQL(QStringLiteral("UPDATE nota3 SET valor = CAST(:pValor AS numeric), vencimento = :pVenc "
                                               "WHERE pk = :pPk AND loja = :wLoja AND numero = :wNumero"),
                                Chave({{QStringLiteral(":pValor"), rec.valores[i].toString(2)},
                                       {QStringLiteral(":pVenc"), venc},
                                       {QStringLiteral(":pPk"), parcelas[i].pk}}),
                                m_db);
        }
    });
    return RespostaNFe::Sim();
}

// Null columns are read as zero or empty text, and the order by codigo keeps the list stable
// between readings.
std::vector<VolumeNFe> NotaNFe::Volumes() const
{
    std::vector<VolumeNFe> out;
    if (!m_numero)
        return out;
    QSqlQuery q(m_db);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    funcoes::Executa(q,
                     QStringLiteral("SELECT codigo, COALESCE(quantidade, 0), COALESCE(especie, ''), COALESCE(marca, ''), "
                                    "COALESCE(numeracao, ''), COALESCE(peso_liq, 0), COALESCE(peso_bruto, 0) FROM nota_volumes "
                                    "WHERE numero = :wNumero AND loja = :wLoja ORDER BY codigo"),
                     Chave());
    while (q.next()) {
        VolumeNFe v;
        v.codigo = q.value(0).toLongLong();
        v.quantidade = q.value(1).toInt();
        v.especie = q.value(2).toString();
        v.marca = q.value(3).toString();
        v.numeracao = q.value(4).toString();
        v.pesoLiq = DecimalTexto(q.value(5).toString());
        v.pesoBruto = DecimalTexto(q.value(6).toString());
        out.push_back(v);
    }
    return out;
}

// Adds one volume under a fresh codigo, ignoring the one in `v`, and asks for the focus on the
// quantity field for the next entry. A note number above zero is required.
RespostaNFe NotaNFe::IncluirVolume(const VolumeNFe& v)
{
    if (m_numero <= 0)
        return RespostaNFe::Nao(QStringLiteral("Nenhum Registro Selecionado Para Alteração !"));
    // TotalizaPesoVolumes calls this method from inside its own EmTransacao, so that helper has to
    // bear nesting.
    funcoes::EmTransacao(m_db, [&] {
        const int codigo = Sequencia(QStringLiteral("nota_volumes"), QStringLiteral("codigo"));
        // Longer texts are cut without notice, especie to 30 characters, marca and numeracao to
        // 60. Weights are rounded to three decimals.
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO nota_volumes (codigo, numero, loja, quantidade, especie, marca, numeracao, "
                                           "peso_liq, peso_bruto) VALUES (:pCodigo, :wNumero, :wLoja, :pQtd, :pEspecie, :pMarca, "
                                           ":pNumeracao, CAST(:pLiq AS numeric), CAST(:pBruto AS numeric))"),
                            Chave({{QStringLiteral(":pCodigo"), codigo},
                                   {QStringLiteral(":pQtd"), v.quantidade},
                                   {QStringLiteral(":pEspecie"), v.especie.left(30)},
                                   {QStringLiteral(":pMarca"), v.marca.left(60)},
                                   {QStringLiteral(":pNumeracao"), v.numeracao.left(60)},
                                   {QStringLiteral(":pLiq"), v.pesoLiq.roundABNT(3).toString(3)},
                                   {QStringLiteral(":pBruto"), v.pesoBruto.roundABNT(3).toString(3)}}),
                            m_db);
    });
    return RespostaNFe::Sim(CampoNFe::QuantidadeVolume);
}

// The number and store stay in the condition so that a codigo of another note deletes nothing.
void NotaNFe::ExcluirVolume(qint64 codigo)
{
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM nota_volumes WHERE codigo = :pCodigo AND numero = :wNumero AND loja = :wLoja"),
                        Chave({{QStringLiteral(":pCodigo"), codigo}}), m_db);
}

// Replaces all the note's volumes, typed ones included, with a single one worked out from the
// items. It acts when the station's parameter asks for it, FreteAtivo holds and the note has a
// number.
void NotaNFe::TotalizaPesoVolumes()
{
    if (!m_ctx.parametros.pesoVolumesAuto || !FreteAtivo() || m_numero <= 0)
        return;
    Decimal peso, quantidade;
    for (const ItemTotalNFe& i : LerItensTotais(m_db, m_numero, m_loja)) {
        // Services, rows without a product and items without weight stay out of both sums, so the
        // quantity counts weighed items and not all the items sold.
        if (i.servico || !i.comProduto || i.peso <= Decimal())
            continue;
        // The item's weight is per unit: 4 of 2.5 and 3 of 1 make a weight of 13 and a quantity of
        // 7.
        peso += i.peso * i.qtd;
        quantidade += i.qtd;
    }
    if (peso <= Decimal())
        return;  // a note without weighed items keeps its volumes
    VolumeNFe v;
    // The volume count is a whole number, so fractional quantities are rounded once, on the sum:
    // 7.6 becomes 8.
    v.quantidade = int(quantidade.roundABNT(0).wholeUnits());
    v.especie = QStringLiteral("CAIXA");
    v.marca = QStringLiteral("LOJA");
    // The items carry one weight, so net and gross are the same here.
    v.pesoLiq = v.pesoBruto = peso;
    // Delete and insert go together, so a failed insert does not leave the note without volumes.
    funcoes::EmTransacao(m_db, [&] {
        funcoes::ExecuteSQL(QStringLiteral("DELETE FROM nota_volumes WHERE numero = :wNumero AND loja = :wLoja"), Chave(), m_db);
        IncluirVolume(v);
    });
}

}  // namespace nfeemissao
