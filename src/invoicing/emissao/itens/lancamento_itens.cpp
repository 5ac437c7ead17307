/*
 * Applies what the user types in the item grid to one nota2 row at a time. Each edit reads the row
 * afresh, changes it, recomputes the total and taxes where they depend on the change, and writes
 * the whole row back. CarregarNota has to run before the edits, since payment type, tax regime and
 * the firearm setting are kept as members and steer prices, taxes and copied fields. Typing errors
 * come back as a ResultadoItem with a message and the field concerned.
 */
#include "invoicing/emissao/itens/lancamento_itens.h"

#include "platform/pg/pgdireto.h"

namespace nfeitens {

namespace {

QString textoLancamento(const pgdireto::Valor& v)
{
    return v.value_or(QString());
}

Decimal decimalLancamento(const pgdireto::Valor& v)
{
    return v ? Decimal::fromString(*v) : Decimal();
}

// Takes the spellings a flag may have as text, in either letter case; a null or anything else is
// false.
bool verdadeLancamento(const pgdireto::Valor& v)
{
    const QString t = v.value_or(QString()).trimmed().toLower();
    return t == QLatin1String("t") || t == QLatin1String("true") || t == QLatin1String("s") || t == QLatin1String("1");
}

// Gives a code only for a whole number above 0: " 12 " gives 12, while "0", "-5" and "12a" give
// nothing.
std::optional<qint64> codigoDigitadoLancamento(const QString& texto)
{
    bool ok = false;
    const qint64 c = texto.trimmed().toLongLong(&ok);
    if (!ok || c <= 0) return std::nullopt;
    return c;
}

}  // namespace

// Codes not above 0 return without a query, the same answer as for a profile that does not exist.
std::optional<PerfilFiscal> LerPerfilFiscal(QSqlDatabase db, qint64 codigo)
{
    if (codigo <= 0) return std::nullopt;
    const auto r = pgdireto::ExecutaPreparado(
        db,
        QStringLiteral("SELECT codigo, cfop, cst_icms, cst_pis, cst_cofins, cst_ipi, cst_issqn, cenq_ipi, icms, ipi, pis, "
                       "cofins, issqn, reducao, icms_subst, porc_subst, p_credsn, reducao_issqn, pdif, mva_ajustado "
                       "FROM configuracao_cfop WHERE codigo = $1"),
        {QString::number(codigo)});
    if (r.vazio()) return std::nullopt;
    const auto& l = r.linhas.front();
    PerfilFiscal p;
    p.codigo = textoLancamento(l[0]).toLongLong();
    p.cfop = textoLancamento(l[1]).toLongLong();
    p.cstIcms = textoLancamento(l[2]);
    p.cstPis = textoLancamento(l[3]);
    p.cstCofins = textoLancamento(l[4]);
    p.cstIpi = textoLancamento(l[5]);
    p.cstIssqn = textoLancamento(l[6]);
    p.cenqIpi = textoLancamento(l[7]);
    // This order must follow the SELECT from its ninth column on. The eight columns before it are
    // codes and texts, so taxas[6], icmsSubst, takes l[14], which is icms_subst.
    Decimal* taxas[] = {&p.icms, &p.ipi, &p.pis, &p.cofins, &p.issqn, &p.reducao, &p.icmsSubst,
                        &p.porcSubst, &p.pCredSn, &p.reducaoIssqn, &p.pdif, &p.mvaAjustado};
    for (int i = 0; i < 12; ++i) *taxas[i] = decimalLancamento(l[8 + i]);
    return p;
}

// Needs the note to be in edit mode and to exist, and then rules out authorised, cancelled and
// voided notes. The status is compared as a whole text with its letter case, the two flags in
// either case; a NULL counts as empty and does not block.
bool PermiteAlterarImpostos(QSqlDatabase db, const NotaItens& nota, bool notaEmEdicao)
{
    if (!notaEmEdicao) return false;
    const auto r = pgdireto::ExecutaPreparado(
        db, QStringLiteral("SELECT status, cancela, inutilizado FROM nota1 WHERE numero = $1 AND loja = $2"),
        {QString::number(nota.numero), QString::number(nota.loja)});
    if (r.vazio()) return false;
    const auto& l = r.linhas.front();
    return textoLancamento(l[0]).trimmed() != QLatin1String("Autorizado o uso da NF-e")
           && textoLancamento(l[1]).trimmed().toUpper() != QLatin1String("S")
           && textoLancamento(l[2]).trimmed().toUpper() != QLatin1String("S");
}

LancamentoItens::LancamentoItens(QSqlDatabase db, NotaItens nota, GeraChaveNFe geraChave)
    : m_db(db), m_nota(nota), m_geraChave(std::move(geraChave))
{
}

void LancamentoItens::CarregarNota(int estacao)
{
    const auto n = pgdireto::ExecutaPreparado(m_db, QStringLiteral("SELECT tipo, codigo_cliente FROM nota1 WHERE numero = $1 AND loja = $2"),
                                              {QString::number(m_nota.numero), QString::number(m_nota.loja)});
    // If the note has no row, payment type and customer keep the values they had.
    if (!n.vazio()) {
        m_tipoPagamento = textoLancamento(n.linhas.front()[0]).trimmed();
        DefinirCliente(textoLancamento(n.linhas.front()[1]).toLongLong());
    }
    // Prefers the station's row for the note's store and otherwise takes the one with the lowest
    // store number: for store 2 with rows for stores 1 and 3, store 1 is used. A blank or NULL
    // regime becomes '0'.
    const auto p = pgdireto::Executa(
        m_db,
        QStringLiteral("SELECT COALESCE(NULLIF(trim(geral_regimecrt), ''), '0') FROM parametros_nota WHERE estacao = $1 "
                       "ORDER BY (loja = $2) DESC, loja LIMIT 1"),
        {QString::number(estacao), QString::number(m_nota.loja)});
    m_regime = p.vazio() ? RegimeEmitente::SimplesNacional : RegimePorCodigo(textoLancamento(p.linhas.front()[0]).toInt());
    m_regras = LerRegrasNFe(m_db);
    const auto a = pgdireto::Executa(m_db, QStringLiteral("SELECT controla_arma FROM parametros_produtos WHERE estacao = $1"),
                                     {QString::number(estacao)});
    m_controlaArma = !a.vazio() && verdadeLancamento(a.linhas.front()[0]);
}

// Code and customer rules are replaced together, so that they always describe the same customer.
void LancamentoItens::DefinirCliente(qint64 codigoCliente)
{
    m_codigoCliente = codigoCliente;
    m_cliente = LerClienteRegras(m_db, codigoCliente);
}

qint64 LancamentoItens::IncluirProduto()
{
    return IncluirItem(m_db, m_nota, QStringLiteral("P"), m_geraChave);
}

qint64 LancamentoItens::IncluirServico()
{
    return IncluirItem(m_db, m_nota, QStringLiteral("S"), m_geraChave);
}

void LancamentoItens::Excluir(qint64 pk)
{
    ExcluirItem(m_db, m_nota.loja, pk);
}

std::optional<ItemNota> LancamentoItens::Item(qint64 pk) const
{
    return LerItem(m_db, m_nota.loja, pk);
}

// Reads the profile again at each call and lets ImpostosDoItem copy it in, so rates changed by
// hand on the row give way to the profile's. Without a profile code the tax columns stay as they
// are; with a code that no longer exists a null profile is passed, which means zero rates and
// empty codes.
void LancamentoItens::calcula(ItemNota& item)
{
    if (item.codigoCfop <= 0) return;
    const std::optional<PerfilFiscal> perfil = LerPerfilFiscal(m_db, item.codigoCfop);
    item = ImpostosDoItem(item, perfil ? &*perfil : nullptr, m_regime);
}

// Fills the row from the product, with quantity 1, and saves it once at the end. Blank text leaves
// the row untouched, and a row that is gone gives a failure without a message.
ResultadoItem LancamentoItens::ProdutoPorCodigo(qint64 pk, const QString& textoCodigo)
{
    if (textoCodigo.trimmed().isEmpty()) return {};
    std::optional<ItemNota> linha = Item(pk);
    if (!linha) return {false, QString(), CampoItem::Nenhum};
    ItemNota& item = *linha;
    const std::optional<qint64> codigo = codigoDigitadoLancamento(textoCodigo);
    pgdireto::Resultado r;
    if (codigo)
        r = pgdireto::ExecutaPreparado(
            m_db,
            QStringLiteral("SELECT p.codigo, p.nome, p.un, p.codigo_perfil_fiscal, p.ncm, p.cest, p.preco_vista, p.preco_prazo, "
                           "p.peso, (SELECT l.lote FROM produto_lote l WHERE l.codigo_produto = p.codigo ORDER BY l.pk LIMIT 1) "
                           "FROM produtos p WHERE p.codigo = $1 AND p.ativo = true"),
            {QString::number(*codigo)});
    // An invalid code runs no query and leaves r empty, so it shares this branch with unknown and
    // inactive products. Product code, name and profile code are cleared and saved, while unit,
    // prices and taxes keep their values.
    if (r.vazio()) {
        item.codigoProduto = 0;
        item.nomeProduto.clear();
        item.codigoCfop = 0;
        GravarItem(m_db, item);
        return {false, QStringLiteral("Produto não Encontrado"), CampoItem::Codigo};
    }
    const auto& p = r.linhas.front();
    item.codigoProduto = textoLancamento(p[0]).toLongLong();
    item.nomeProduto = textoLancamento(p[1]);
    item.un = textoLancamento(p[2]);
    item.codigoCfop = PerfilDoProduto(textoLancamento(p[3]).toLongLong());
    item.ncm = textoLancamento(p[4]);
    item.cest = textoLancamento(p[5]);
    // Type "1" takes preco_prazo; any other type, empty included, takes preco_vista.
    item.valorUn = decimalLancamento(m_tipoPagamento == QLatin1String("1") ? p[7] : p[6]);
    item.peso = decimalLancamento(p[8]);
    // The serial number comes from the product's lot with the lowest pk and is empty when there is
    // no lot. The other firearm fields are reset so that nothing of the previous product remains.
    if (m_controlaArma) {
        item.armaNumeroSerial = textoLancamento(p[9]);
        item.armasPermitidoRestrito = 0;
        item.armaCano.clear();
        item.armaDescricao = item.nomeProduto;
    }
    item.qtd = Decimal::fromInt(1);
    // The total must be set before calcula, because the taxes are computed from the item's own
    // columns.
    item.valorTotal = TotalItem(item.qtd, item.valorUn);
    calcula(item);
    GravarItem(m_db, item);
    return {};
}

// Follows the same path as ProdutoPorCodigo, but has one price for every payment type and takes
// the profile code from servicos directly, without PerfilDoProduto.
ResultadoItem LancamentoItens::ServicoPorCodigo(qint64 pk, const QString& textoCodigo)
{
    if (textoCodigo.trimmed().isEmpty()) return {};
    std::optional<ItemNota> linha = Item(pk);
    if (!linha) return {false, QString(), CampoItem::Nenhum};
    ItemNota& item = *linha;
    const std::optional<qint64> codigo = codigoDigitadoLancamento(textoCodigo);
    pgdireto::Resultado r;
    if (codigo)
        r = pgdireto::ExecutaPreparado(
            m_db,
            QStringLiteral("SELECT codigo, nome, codigo_perfil_fiscal, ncm, valor, codigo_servico_municipio FROM servicos "
                           "WHERE codigo = $1"),
            {QString::number(*codigo)});
    if (r.vazio()) {
        item.codigoProduto = 0;
        item.nomeProduto.clear();
        item.codigoCfop = 0;
        GravarItem(m_db, item);
        return {false, QStringLiteral("Serviço não Encontrado"), CampoItem::Codigo};
    }
    const auto& s = r.linhas.front();
    item.codigoProduto = textoLancamento(s[0]).toLongLong();
    item.nomeProduto = textoLancamento(s[1]);
    item.codigoCfop = textoLancamento(s[2]).toLongLong();
    item.ncm = textoLancamento(s[3]);
    item.valorUn = decimalLancamento(s[4]);
    item.codigoServico = textoLancamento(s[5]);
    item.qtd = Decimal::fromInt(1);
    item.valorTotal = TotalItem(item.qtd, item.valorUn);
    calcula(item);
    GravarItem(m_db, item);
    return {};
}

// Shared by quantity and unit price. Blank text means 1 for the quantity and 0 for the price; text
// that is not a number returns an error before anything is written, so the stored row keeps its
// old value.
ResultadoItem LancamentoItens::alterarNumero(qint64 pk, const QString& texto, bool quantidade)
{
    std::optional<ItemNota> linha = Item(pk);
    if (!linha) return {false, QString(), CampoItem::Nenhum};
    ItemNota& item = *linha;
    Decimal valor = quantidade ? Decimal::fromInt(1) : Decimal();
    if (!texto.trimmed().isEmpty()) {
        bool ok = false;
        valor = Decimal::fromString(texto, &ok);
        if (!ok)
            return {false,
                    QStringLiteral("\"%1\" não é um valor válido para %2.")
                        .arg(texto.trimmed(), quantidade ? QStringLiteral("QTD") : QStringLiteral("Valor Un.")),
                    quantidade ? CampoItem::Quantidade : CampoItem::ValorUnitario};
    }
    (quantidade ? item.qtd : item.valorUn) = valor;
    // A quantity of 3 at 1.115 gives 3.345, an exact half, which NBR 5891 rounds to the even
    // digit: 3.34.
    item.valorTotal = TotalItem(item.qtd, item.valorUn);
    calcula(item);
    GravarItem(m_db, item);
    return {};
}

ResultadoItem LancamentoItens::AlterarQuantidade(qint64 pk, const QString& texto)
{
    return alterarNumero(pk, texto, true);
}

ResultadoItem LancamentoItens::AlterarValorUnitario(qint64 pk, const QString& texto)
{
    return alterarNumero(pk, texto, false);
}

ResultadoItem LancamentoItens::AlterarPerfil(qint64 pk, const QString& texto)
{
    // Blank text keeps the current profile and is no error, though the result still names the
    // profile field.
    if (texto.trimmed().isEmpty()) return {true, QString(), CampoItem::Perfil};
    std::optional<ItemNota> linha = Item(pk);
    if (!linha) return {false, QString(), CampoItem::Nenhum};
    ItemNota& item = *linha;
    bool ok = false;
    const qint64 codigo = texto.trimmed().toLongLong(&ok);
    if (!ok)
        return {false, QStringLiteral("\"%1\" não é um valor válido para Perfil.").arg(texto.trimmed()), CampoItem::Perfil};
    const std::optional<PerfilFiscal> perfil = LerPerfilFiscal(m_db, codigo);
    // A number without a profile, 0 and negatives included, clears the row's profile code and
    // saves that, whereas text that is not a number has already returned with the row unchanged.
    if (!perfil) {
        item.codigoCfop = 0;
        GravarItem(m_db, item);
        return {false, QStringLiteral("Perfil não encontrado!"), CampoItem::Perfil};
    }
    // The new profile code is not set here: it reaches the row with the codes that ImpostosDoItem
    // copies in.
    item = ImpostosDoItem(item, &*perfil, m_regime);
    GravarItem(m_db, item);
    return {};
}

// Goes through the typed-text path so that a picked code gets the same checks and the same saving.
ResultadoItem LancamentoItens::PerfilEscolhido(qint64 pk, qint64 codigo)
{
    return AlterarPerfil(pk, QString::number(codigo));
}

// No tax is recomputed, and a row that is gone is passed over silently.
void LancamentoItens::AlterarCest(qint64 pk, const QString& cest)
{
    std::optional<ItemNota> linha = Item(pk);
    if (!linha) return;
    linha->cest = cest;
    GravarItem(m_db, *linha);
}

void LancamentoItens::AtualizaImpostos(qint64 pk)
{
    std::optional<ItemNota> linha = Item(pk);
    // Without a profile there is nothing to compute from, so the row is not even written.
    if (!linha || linha->codigoCfop <= 0) return;
    calcula(*linha);
    GravarItem(m_db, *linha);
}

}  // namespace nfeitens
