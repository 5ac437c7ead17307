/*
 * Reads a sale from the database into the header, items and emitter from which its fiscal document
 * is built. One batch brings the header, the lines and, if asked, the station's open journal rows;
 * the header also carries the version of the emitter's settings row, which decides whether the
 * emitter kept from an earlier call still serves or is read again. An open sale comes from the
 * station's work tables and a posted one from vendas1 and vendas2, through the same queries.
 * Result columns are read by position, so each SELECT list and the assignments that follow it must
 * change together.
 */
#include "sales/fiscal/leitura_nfce.h"

#include "invoicing/numbering/diario_nfce.h"
#include "sales/posting/sql_venda.h"
#include "sales/posting/tabelas_venda.h"

#include <map>

namespace VendaFiscal {

namespace {

// A posted sale's change kept as new store credit: its header's credit generated holds it, and
// also the card part of what its returns gave as credit, which its lines keep.
const QString kCreditoGeradoDoTroco =
    QStringLiteral("GREATEST(COALESCE(t.credito_compra_gerado, 0) - COALESCE((SELECT sum(d.credito_cartao_gerado) FROM "
                   "vendas2 d WHERE d.numero = t.numero), 0), 0)");

// Fills `lido` with the emitter plus what identifies it later: station, store and row version.
// LerVendaNFCe compares all three before using it again.
void LerEmitenteNFCe(QSqlDatabase db, int estacao, int loja, EmitenteLidoNFCe& lido)
{
    using namespace UFuncoesVendas::sql;
    // xmin is PostgreSQL's mark of the transaction that wrote this version of the row, so it
    // differs after an update and serves as the version without a column of its own. The COALESCE
    // defaults matter: a null nfce_ambiente becomes 1, which reads as homologation, and a null
    // series becomes 1.
    const auto pn = Q(db,
                      QStringLiteral("SELECT emitente_cnpj, emitente_ie, emitente_razaosocial, emitente_nomefantasia, "
                                     "emitente_telefone, emitente_cep, emitente_logradouro, emitente_numero, "
                                     "emitente_complemento, emitente_bairro, emitente_cidade, emitente_uf, "
                                     "COALESCE(emitente_cod_cidade, 0)::integer, COALESCE(serie_nfce, 1), "
                                     "COALESCE(nfce_ambiente, 1), COALESCE(NULLIF(trim(geral_regimecrt), ''), '0'), "
                                     "COALESCE(numero_inicial_nfce, 0), xmin::text, COALESCE(sat_versao, ''), "
                                     "NULLIF(trim(geral_regimecrt), '') IS NOT NULL FROM parametros_nota WHERE estacao = "
                                     "$1::integer AND loja = $2::integer"),
                      {N(estacao), N(loja)});
    // Cleared before the empty check, so that when the row is missing the cache is left without a
    // version and the next call reads again instead of using an old emitter.
    lido = EmitenteLidoNFCe{};
    if (pn.vazio())
        throw UFuncoesVendas::EVenda(
            QStringLiteral("Os parâmetros da NFC-e desta estação não foram encontrados, verifique!"));
    const auto& e = pn.linhas[0];
    EmitenteNFCe& em = lido.emitente;
    em.cnpj = Txt(e[0]);
    em.ie = Txt(e[1]);
    em.razaoSocial = Txt(e[2]);
    em.nomeFantasia = Txt(e[3]);
    em.telefone = Txt(e[4]);
    em.cep = Txt(e[5]);
    em.logradouro = Txt(e[6]);
    em.numero = Txt(e[7]);
    em.complemento = Txt(e[8]);
    em.bairro = Txt(e[9]);
    em.cidade = Txt(e[10]);
    em.uf = Txt(e[11]);
    em.codigoCidade = Int(e[12]);
    em.serie = Int(e[13]);
    em.homologacao = Int(e[14]) != 0;
    em.regimeCRT = Txt(e[15]).toInt();
    lido.numeroInicial = Int(e[16]);
    lido.versao = Txt(e[17]);
    em.versaoSAT = Txt(e[18]).trimmed();
    // Tells a regime left blank from one recorded as 0, since both give regimeCRT 0. The boolean
    // is accepted in any of its three text forms.
    em.crtInformado = Txt(e[19]) == QLatin1String("t") || Txt(e[19]) == QLatin1String("true") || Txt(e[19]) == QLatin1String("1");
    lido.estacao = estacao;
    lido.loja = loja;
}

}  // namespace

// `lido` goes in and out: it holds the emitter of an earlier call and is replaced when stale, so
// callers sharing one must serialise their calls, as EmitirSAT does with its mutex. `abertas` is
// optional; its cnpj is read and its ids are filled.
VendaLidaNFCe LerVendaNFCe(QSqlDatabase db, const UFuncoesVendas::PedidoDocumentoFiscal& pedido, int loja,
                           EmitenteLidoNFCe& lido, AbertasLidasNFCe* abertas)
{
    using namespace UFuncoesVendas::sql;
    const UFuncoesVendas::TabelasVenda t(pedido.estacao);
    // The open sale of the work tables, or a posted sale of vendas1 and vendas2 with the parts its
    // rows stored.
    const bool lancada = pedido.vendaLancada;
    const QString cabecalho = lancada ? QStringLiteral("vendas1") : t.vendas1;
    const QString linhas = lancada ? QStringLiteral("vendas2") : t.vendas2;
    // An open sale needs no filter, because its table names already come from the station; a
    // posted one is picked by number, always as $1.
    const QString filtro = lancada ? QStringLiteral(" WHERE t.numero = $1::integer") : QString();
    const std::vector<Valor> numero = lancada ? std::vector<Valor>{N(pedido.numeroVenda)} : std::vector<Valor>{};
    VendaLidaNFCe v;

    // The header and the lines travel in one trip, with the station's open journal rows.
    pgdireto::Lote lote(db);
    // Filled by the callbacks of the two queries, so neither holds anything to read before the
    // batch is sent.
    pgdireto::Resultado h, r;
    // The placeholders shift with the kind of sale: station and store are $2 and $3 after a posted
    // sale's number, but $1 and $2 for an open one. The settings row's version comes as a
    // subquery, which spares a separate trip to check the cached emitter. The last column is the
    // change kept as credit: 50 generated with 30 of it from returned card parts gives 20, while
    // 20 against 30 gives 0, not -10; an open sale gives 0.
    lote.AdicionarPreparado(
                     QStringLiteral("SELECT t.nome_cliente, t.cpf_cnpj_cliente, c.nome_estado, t.obs1, t.obs2, t.obs3, "
                                    "t.obs4, t.comissao, t.sub_total, t.juros, t.adiantamento, t.total, t.desconto, "
                                    "t.frete, COALESCE(t.tipo, 'V'), t.dinheiro, t.cheque_bom, t.cheque_pre, t.cartao, "
                                    "t.outros, t.ticket, t.vale_compra, t.troco, t.tipo_cartao, t.descricao_outros, "
                                    "t.placa, t.km, t.complemento, t.codigo_vendedor, "
                                    "COALESCE(NULLIF(trim(t.nome_vendedor), ''), vd.nome), (SELECT p.xmin::text FROM "
                                    "parametros_nota p WHERE p.estacao = $%1::integer AND p.loja = $%2::integer), "
                                    "COALESCE(t.codigo_cliente, 0), t.valor_farmaciapopular, %3 FROM ")
                             .arg(numero.size() + 1)
                             .arg(numero.size() + 2)
                             .arg(lancada ? kCreditoGeradoDoTroco : QStringLiteral("0")) +
                         cabecalho +
                         QStringLiteral(" t LEFT JOIN clientes c ON c.codigo = t.codigo_cliente LEFT JOIN vendedores "
                                        "vd ON vd.codigo = t.codigo_vendedor") +
                         filtro + QStringLiteral(" LIMIT 1"),
                     [&] {
                         // Same order as the placeholders: the sale's number, if there is one,
                         // then station and store.
                         std::vector<Valor> p = numero;
                         p.push_back(N(pedido.estacao));
                         p.push_back(N(loja));
                         return p;
                     }(),
                     [&h](const pgdireto::Resultado& x) { h = x; });
    // What the sale's line recorded wins, and blanks are filled from elsewhere: the NCM from the
    // product, the CFOP (0 counts as blank) and the CST codes from the CFOP configuration. The
    // left joins keep a line whose product or configuration is gone. The NCM rates come through a
    // lateral query limited to one row, because a code stored twice in ncm would otherwise return
    // the same sale line twice and double it in the document.
    lote.AdicionarPreparado(
        QStringLiteral("SELECT t.pk, t.codigo_produto, t.nome_produto, trim(COALESCE(NULLIF(trim(t.ncm), ''), p.ncm, "
                       "'')), COALESCE(NULLIF(t.cfop, 0), NULLIF(cf.cfop, 0))::text, trim(COALESCE(t.un, '')), "
                       "COALESCE(NULLIF(trim(t.cst_icms), ''), cf.cst_icms), COALESCE(NULLIF(trim(t.cst_pis), ''), "
                       "cf.cst_pis), COALESCE(NULLIF(trim(t.cst_cofins), ''), cf.cst_cofins), t.qtd, t.valor_un, "
                       "t.valor_total, t.desconto, p.codigo_ean, p.cest, upper(trim(COALESCE(p.produto_especifico, "
                       "'N'))), COALESCE(p.codigo_anp, 0), p.desc_anp, n.aliq_nac, n.paliq_est, n.paliq_mun, n.pk IS "
                       "NOT NULL, COALESCE(t.valor_desconto_rateado, 0), COALESCE(t.valor_acrescimo_rateado, 0), "
                       "COALESCE(t.valor_frete_rateado, 0), trim(COALESCE(p.classifica_origem, '')), "
                       "upper(trim(COALESCE(t.fp, 'N'))), COALESCE(t.qtd_comprimidos, 0), COALESCE(t.icms, 0), "
                       "COALESCE(t.valor_icms, 0), n.aliq_imp FROM ") +
            linhas +
            QStringLiteral(" t LEFT JOIN produtos p ON p.codigo = t.codigo_produto LEFT JOIN configuracao_cfop cf ON "
                           "cf.codigo = t.codigo_cfop LEFT JOIN LATERAL (SELECT pk, aliq_nac, aliq_imp, paliq_est, paliq_mun FROM "
                           "ncm WHERE ncm = trim(COALESCE(NULLIF(trim(t.ncm), ''), p.ncm)) ORDER BY pk LIMIT 1) n ON "
                           "true") +
            filtro + QStringLiteral(" ORDER BY t.pk"),  // as the screen listed them
        numero, [&r](const pgdireto::Resultado& x) { r = x; });
    // The tax number must come from the caller, since the emitter may not have been read yet at
    // this point; without it the list is not requested and ids is not touched.
    if (abertas && !abertas->cnpj.isEmpty()) ListarNFCeAbertas(lote, abertas->cnpj, pedido.estacao, abertas->ids);
    lote.Enviar();
    // Only a missing header is an error here; a sale with no lines returns with no items.
    if (h.vazio())
        throw UFuncoesVendas::EVenda(lancada ? QStringLiteral("Venda de  nº %1 não foi localizada, verifique!")
                                                   .arg(pedido.numeroVenda)
                                             : QStringLiteral("Não há venda aberta nesta estação."));
    const auto& l = h.linhas[0];
    CabecalhoNFCe& c = v.cabecalho;
    // Taken from the request and not from the row, for an open sale as well as a posted one.
    c.numero = pedido.numeroVenda;
    c.nomeCliente = Txt(l[0]);
    c.cpfCnpjCliente = Txt(l[1]);
    c.ufCliente = Txt(l[2]);
    for (int i = 0; i < 4; ++i) c.obs[i] = Txt(l[3 + i]);
    c.comissao = Moeda(l[7]);
    c.subTotal = Moeda(l[8]);
    c.juros = Moeda(l[9]);
    c.adiantamento = Moeda(l[10]);
    c.total = Moeda(l[11]);
    c.desconto = Moeda(l[12]);
    c.frete = Moeda(l[13]);
    const QString tipo = Txt(l[14]).trimmed().toUpper();
    // Only the first letter counts, after trimming and raising: " v1" gives V. Null is turned into
    // V by the query and a blank text here.
    c.tipo = tipo.isEmpty() ? QLatin1Char('V') : tipo.at(0);
    c.dinheiro = Moeda(l[15]);
    c.chequeBom = Moeda(l[16]);
    c.chequePre = Moeda(l[17]);
    c.cartao = Moeda(l[18]);
    c.outros = Moeda(l[19]);
    c.ticket = Moeda(l[20]);
    c.valeCompra = Moeda(l[21]);
    c.troco = Moeda(l[22]);
    const QString tipoCartao = Txt(l[23]).trimmed().toUpper();
    // With no card type the field is a null character, not a space or a default letter.
    c.tipoCartao = tipoCartao.isEmpty() ? QChar() : tipoCartao.at(0);
    c.descricaoOutros = Txt(l[24]);
    c.placa = Txt(l[25]);
    c.km = Txt(l[26]);
    c.complemento = Txt(l[27]);
    c.sequenciaDia = pedido.sequenciaDia;
    c.codigoVendedor = Int(l[28]);
    c.nomeVendedor = Txt(l[29]);
    c.codigoCliente = Int(l[31]);
    c.farmaciaPopular = Moeda(l[32]);
    c.creditoGerado = Moeda(l[33]);
    // The emitter as last read while its row is the same one.
    if (lido.versao.isEmpty() || lido.versao != Txt(l[30]) || lido.estacao != pedido.estacao || lido.loja != loja)
        LerEmitenteNFCe(db, pedido.estacao, loja, lido);
    // A copy, so the two values set on it below, which belong to this request, do not stay in the
    // cached emitter for the next sale.
    v.emitente = lido.emitente;
    v.numeroInicial = lido.numeroInicial;
    v.emitente.imprimirSenha = pedido.imprimirSenha;
    v.emitente.ramoAtividade = pedido.ramoAtividade;

    // Indexes the request's shares of discount, surcharge and freight by line pk. It holds
    // pointers into pedido.partes, valid for this call only; if a pk came twice, the last would
    // count.
    std::map<int, const UFuncoesVendas::ParteItemFiscal*> partes;
    for (const auto& x : pedido.partes) partes[x.pk] = &x;
    for (const auto& x : r.linhas) {
        ItemNFCe it;
        const int pk = Int(x[0]);
        it.codigo = Txt(x[1]);
        it.nome = Txt(x[2]);
        it.ncm = Txt(x[3]);
        it.cfop = Txt(x[4]);
        it.un = Txt(x[5]);
        it.cstIcms = Txt(x[6]);
        it.cstPis = Txt(x[7]);
        it.cstCofins = Txt(x[8]);
        it.qtd = Moeda(x[9]);
        it.valorUn = Dec(x[10]);
        it.valorTotal = Moeda(x[11]);
        it.desconto = Moeda(x[12]);
        it.ean = Txt(x[13]).trimmed();
        it.cest = Txt(x[14]).trimmed();
        it.combustivel = Txt(x[15]) == QLatin1String("S");
        it.codigoANP = Int(x[16]);
        it.descricaoANP = Txt(x[17]);
        it.aliqNacional = Moeda(x[18]);
        it.aliqEstadual = Moeda(x[19]);
        it.aliqMunicipal = Moeda(x[20]);
        // True when a row of ncm was found, which tells a code without rates on file from one
        // whose rates are zero.
        it.temNCM = Txt(x[21]) == QLatin1String("t");
        it.origem = Txt(x[25]);
        it.farmaciaPopular = Txt(x[26]) == QLatin1String("S");
        it.qtdComprimidos = Moeda(x[27]);
        it.aliqIcms = Moeda(x[28]);
        it.valorIcms = Moeda(x[29]);
        it.aliqImportado = Moeda(x[30]);
        // A posted sale uses the shares stored in its lines. For an open one they come from the
        // request, matched by pk, and the columns read from the work table are ignored; a line
        // with no match keeps the item's initial values.
        if (lancada) {
            it.descontoRateado = Moeda(x[22]);
            it.acrescimoRateado = Moeda(x[23]);
            it.freteRateado = Moeda(x[24]);
        } else if (const auto pa = partes.find(pk); pa != partes.end()) {
            it.descontoRateado = pa->second->desconto;
            it.acrescimoRateado = pa->second->acrescimo;
            it.freteRateado = pa->second->frete;
        }
        v.itens.push_back(std::move(it));
    }
    return v;
}

}  // namespace VendaFiscal
