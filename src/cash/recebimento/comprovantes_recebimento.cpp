/*
 * Composes two customer vouchers, the payment receipt and the debt statement, as an ordered list
 * of byte strings for the printer. The Ler and De functions first turn database rows and settings
 * into plain structures. ComprovanteRecibo and ComprovanteExtrato then lay these out from their
 * arguments alone, with the print time passed in as agora. They share the header, the closing and
 * the line helpers, so a change to one of those helpers shows on both vouchers. The order of the
 * writes is the order on paper.
 */
#include "cash/recebimento/comprovantes_recebimento.h"

#include "cash/contexto_caixa.h"
#include "shell/charprinter.h"
#include "shell/funcoes_sql.h"
#include "shell/funcoes_texto.h"

#include <QSqlQuery>

namespace RecebimentoConta {

namespace {

using UFuncoesCaixa::LinhaComprovante;
// The paper width in characters, used for centring, for the dashed rules and for cutting the
// amount in words. Column widths elsewhere are literals chosen to fit it, so changing this number
// alone would misalign them.
constexpr int kLarguraRecibo = 48;

QByteArray linhaRecibo(const QString& t) { return LinhaComprovante(t); }
QByteArray centroRecibo(const QString& t) { return LinhaComprovante(funcoes::TextoAoCentro(t, kLarguraRecibo)); }
QByteArray tracosRecibo() { return LinhaComprovante(funcoes::Replicate(QStringLiteral("-"), kLarguraRecibo)); }
QString valorRecibo(Currency v) { return UFuncoesCaixa::FormataValor(v); }
QString dataRecibo(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

QByteArray dataHoraRecibo(const QDateTime& agora)
{
    // 20 columns for the date and 28 for the time fill the 48 exactly, which puts the time against
    // the right edge.
    return linhaRecibo(funcoes::TextoAEsquerda(QStringLiteral("Data: ") + dataRecibo(agora.date()), 20) +
                       funcoes::TextoADireita(QStringLiteral("Hora: ") + agora.time().toString(QStringLiteral("HH:mm:ss")),
                                              28));
}

// The head of both vouchers: company and title.
Escritas cabecalhoRecibo(const UFuncoesCaixa::ConfigComprovante& cfg, const EmpresaRecibo& e, const QString& titulo)
{
    Escritas r = UFuncoesCaixa::InicioComprovante(cfg);
    r.push_back(tracosRecibo());
    r.push_back(linhaRecibo({}));
    r.push_back(centroRecibo(e.nomeFantasia));
    r.push_back(centroRecibo(e.logradouro + u',' + e.numero));
    r.push_back(centroRecibo(e.telefone));
    r.push_back(linhaRecibo({}));
    r.push_back(centroRecibo(titulo));
    r.push_back(linhaRecibo({}));
    return r;
}

void fimRecibo(Escritas& r, const UFuncoesCaixa::ConfigComprovante& cfg)
{
    // The blank lines must come before the closing bytes; a setting of zero adds none.
    for (int i = 0; i < cfg.linhasPular; ++i) r.push_back(linhaRecibo({}));
    // Added raw instead of through linhaRecibo, since these are control bytes and not text. The
    // length is given explicitly.
    r.push_back(QByteArray("\x1B\x6D", 2));
}

// documento/abc, due date and amount in the columns of the receipt's listing.
QByteArray linhaTituloRecibo(int documento, const QString& abc, const QDate& vencimento, Currency valor)
{
    // Widths of 13, 11 and 14 make 38 columns and match the heading in ComprovanteRecibo, whose
    // dashes are 12, 10 and 14 with one space between. Change both together.
    return linhaRecibo(funcoes::TextoAEsquerda(QString::number(documento) + u'/' + abc, 13) +
                       funcoes::TextoAEsquerda(dataRecibo(vencimento), 11) +
                       funcoes::TextoADireita(valorRecibo(valor), 14));
}

// What a remaining title shows on the receipt; nothing for a partly paid title of another mode.
std::optional<Currency> valorRestante(const ConfigRecibo& c, const Titulo& t, bool reimpressao)
{
    // Mark P is a partly paid title. It decides which of the two amounts is shown: figuras.valor
    // or the updated atual.valor.
    const bool parcial = t.marca == u'P';
    // In nominal mode a title that is not partly paid shows its updated value on a fresh receipt
    // and figuras.valor on a reprint.
    if (c.restantesNominal) return parcial || reimpressao ? t.figuras.valor : t.atual.valor;
    if (!parcial) return t.atual.valor;
    if (c.regra.tipoRecParc == u'A') return t.figuras.valor;
    // Past this line only mode N remains; with any other letter the empty result makes the caller
    // leave the row out.
    if (c.regra.tipoRecParc != u'N') return std::nullopt;
    // The rest with interest for its days late and the fine, by the ten-cent rounding.
    Financeiro::RegraJuros regra = c.regra;
    // The overrides go on a copy, so the configured rule stays intact for the other titles.
    regra.diasCarencia = -1;
    regra.diasCarenciaMulta = 0;
    regra.tipoRecParc = u'A';
    regra.arredondarUltimaCasa = true;
    Financeiro::FigurasTitulo f;
    f.valor = t.figuras.valor;
    // The title gives days late, but the calculation wants two dates, so a due date is derived
    // from a fixed reference day. Ten days late gives 22/12/1999 against 01/01/2000; just the
    // distance between them carries meaning.
    f.vencimento = QDate(2000, 1, 1).addDays(-t.atual.dias);
    return Financeiro::CalculaValorAtual(regra, f, QDate(2000, 1, 1)).valor;
}


}  // namespace

DadosRecibo DadosRecibo::Ler(QSqlDatabase db, int lancamento)
{
    QSqlQuery q(db);
    // Makes numeric columns arrive as text rather than as floating point, so the amounts lose no
    // cents on the way. It has to be set before the query runs.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // The inner join means a receipt without title lines returns no row at all. The left join
    // keeps a line whose receber row no longer exists, with an empty due date.
    funcoes::Executa(q,
                     QStringLiteral("SELECT c1.lancamento, c1.data, c1.codigo_cliente, c1.nome_cliente, c1.total, "
                                    "c1.dinheiro, c1.cheque_bom, c1.cheque_pre, c1.cartao, c1.ticket, c1.outros, "
                                    "c1.troco, c1.desconto, c2.documento, c2.abc, r.vencimento, r.documento_vendas, "
                                    "c2.valor, c2.tmp_valor FROM caimov1 c1 JOIN caimov2 c2 ON c2.lancamento = "
                                    "c1.lancamento LEFT JOIN receber r ON r.lancamento = c2.lanc_receber WHERE "
                                    "c1.lancamento = :nLanc ORDER BY c2.pk"),
                     {{QStringLiteral(":nLanc"), lancamento}});
    DadosRecibo d;
    while (q.next()) {
        // The receipt's own columns repeat on every joined row, so they are read once, from the
        // first.
        if (d.linhas.empty()) {
            d.lancamento = q.value(0).toInt();
            d.data = q.value(1).toDate();
            d.codigoCliente = q.value(2).toInt();
            d.nomeCliente = q.value(3).toString();
            // The order must follow the SELECT: total is column 4 and desconto column 12. Adding
            // or moving a column there means adjusting this list and the indices below.
            Currency* campos[] = {&d.total, &d.dinheiro, &d.chequeBom, &d.chequePre, &d.cartao,
                                  &d.ticket, &d.outros, &d.troco, &d.desconto};
            for (int i = 0; i < 9; ++i) *campos[i] = UFuncoesCaixa::Moeda(q.value(4 + i));
        }
        d.linhas.push_back({q.value(13).toInt(), q.value(14).toString(), q.value(15).toDate(), UFuncoesCaixa::Moeda(q.value(17)),
                            UFuncoesCaixa::Moeda(q.value(18))});
    }
    // An unknown receipt comes back with linhas empty, which is how a caller can tell that nothing
    // was found.
    return d;
}

EmpresaRecibo EmpresaRecibo::Ler(QSqlDatabase db)
{
    const auto p = UFuncoesCaixa::LinhaParametros::Ler(QStringLiteral("parametros_nota"), db);
    // Filled by position, so the order here must match the order in which EmpresaRecibo declares
    // its fields.
    return {p.Texto(QStringLiteral("emitente_nomefantasia")), p.Texto(QStringLiteral("emitente_logradouro")),
            p.Texto(QStringLiteral("emitente_numero")),       p.Texto(QStringLiteral("emitente_telefone")),
            p.Texto(QStringLiteral("emitente_bairro")),       p.Texto(QStringLiteral("emitente_cidade"))};
}

ConfigRecibo ConfigRecibo::De(const UFuncoesCaixa::LinhaParametros& p)
{
    ConfigRecibo c;
    c.cfg.porta = p.Texto(QStringLiteral("porta"));
    c.cfg.linhasPular = p.Valor(QStringLiteral("numero_linhas_pular")).toInt();
    // Letter settings are compared trimmed and in upper case, so " s " counts as S.
    const auto letra = [&p](const char* coluna) { return p.Texto(QString::fromLatin1(coluna)).trimmed().toUpper(); };
    // Any value other than N, blank included, makes the receipt list tmpValor instead of valor.
    c.parcelaReferenteNominal = letra("parcela_referente") == QLatin1String("N");
    c.listarRestantes = letra("recibo_parcela") == QLatin1String("S");
    c.restantesNominal = letra("recibo") == QLatin1String("N");
    // Read as text into a decimal, so the rate does not pass through floating point.
    c.regra.jurosMensal = Decimal::fromString(p.Texto(QStringLiteral("juros_mensal")));
    c.regra.jurosMulta = Decimal::fromString(p.Texto(QStringLiteral("juros_multa")));
    const QString tipo = letra("tipo_rec_parc");
    // Just the first letter counts, and a blank setting means A. The blank test also protects
    // at(0), which needs a non-empty string.
    c.regra.tipoRecParc = tipo.isEmpty() ? u'A' : tipo.at(0);
    c.imprimirTotalDevedor = p.Valor(QStringLiteral("imprimir_total_devedor")).toBool();
    c.mensagem1 = p.Texto(QStringLiteral("mensagem1"));
    c.mensagem2 = p.Texto(QStringLiteral("mensagem2"));
    return c;
}

std::vector<QString> ExtensoEmLinhas(Currency total)
{
    const QString texto = funcoes::Extenso(total);
    std::vector<QString> r;
    // Cuts every 48 characters without regard to words: a text of 100 gives lines of 48, 48 and 4.
    // Short texts are then filled up to two lines, so the amount in words takes at least two on
    // the voucher.
    for (qsizetype i = 0; i < texto.size(); i += kLarguraRecibo) r.push_back(texto.mid(i, kLarguraRecibo));
    while (r.size() < 2) r.emplace_back();
    return r;
}

Escritas ComprovanteRecibo(const ConfigRecibo& c, const EmpresaRecibo& empresa, const DadosRecibo& d,
                           const std::vector<Titulo>& restantes, Currency totalAReceber, const QDateTime& agora,
                           ModeloRecibo modelo)
{
    // The three models share one layout. Lancamento has its own heading and leaves out the total,
    // the remaining titles and the closing bytes; Reimpressao alters the remaining values and
    // drops the total owed.
    const bool reimpressao = modelo == ModeloRecibo::Reimpressao;
    const bool lancamento = modelo == ModeloRecibo::Lancamento;
    Escritas r;
    if (lancamento) {
        // The name and the title struck three times (CR only between them) for a heavier print.
        r = UFuncoesCaixa::InicioComprovante(c.cfg);
        r.push_back(tracosRecibo());
        r.push_back(linhaRecibo({}));
        for (const QString& t : {empresa.nomeFantasia, QStringLiteral("RECIBO DE PAGAMENTO")}) {
            const QString centrado = funcoes::TextoAoCentro(t, kLarguraRecibo);
            for (int i = 0; i < 2; ++i) r.push_back(TCharPrinter::FormaBytes(centrado + u'\r'));
            r.push_back(linhaRecibo(centrado));
            r.push_back(linhaRecibo({}));
        }
    } else {
        r = cabecalhoRecibo(c.cfg, empresa, QStringLiteral("RECIBO DE PAGAMENTO"));
    }
    r.push_back(dataHoraRecibo(agora));
    r.push_back(linhaRecibo(funcoes::TextoAEsquerda(QStringLiteral("Nº Lancamento: ") + QString::number(d.lancamento),
                                                    kLarguraRecibo)));
    r.push_back(tracosRecibo());
    const std::pair<const char*, Currency> valores[] = {
        {"Desconto....: ", d.desconto}, {"Dinheiro....: ", d.dinheiro}, {"Cheque Bom..: ", d.chequeBom},
        {"Cheque Pré..: ", d.chequePre}, {"Cartão......: ", d.cartao},   {"PIX.........: ", d.ticket},
        {"Outros......: ", d.outros},    {"Troco.......: ", d.troco}};
    // Amounts of zero are left out: a receipt paid wholly in cash, without discount or change,
    // prints the Dinheiro line alone. The labels hold accented letters, hence the UTF-8
    // conversion.
    for (const auto& [rotulo, v] : valores)
        if (v > Currency()) r.push_back(linhaRecibo(QString::fromUtf8(rotulo) + valorRecibo(v)));
    r.push_back(tracosRecibo());
    if (!lancamento) r.push_back(linhaRecibo({}));
    r.push_back(linhaRecibo(QStringLiteral("Recebemos Do Sr(a): ") + QString::number(d.codigoCliente)));
    r.push_back(linhaRecibo(d.nomeCliente));
    r.push_back(linhaRecibo(QStringLiteral("A Quantia De: ") + valorRecibo(d.total)));
    for (const QString& l : ExtensoEmLinhas(d.total)) r.push_back(linhaRecibo(l));
    r.push_back(linhaRecibo(QStringLiteral("Referente Ao Pagamento Do(s) Seguinte(s)")));
    r.push_back(linhaRecibo(QStringLiteral("Documento(s):")));
    r.push_back(linhaRecibo(QStringLiteral("Documento    Vencimento Valor Recebido")));
    r.push_back(linhaRecibo(QStringLiteral("------------ ---------- --------------")));
    for (const auto& l : d.linhas)
        r.push_back(linhaTituloRecibo(l.documento, l.abc, l.vencimento, c.parcelaReferenteNominal ? l.valor : l.tmpValor));
    // The 7 characters of the label plus 31 make 38, so the total ends under the value column of
    // the rows above.
    if (!lancamento) r.push_back(linhaRecibo(QStringLiteral("Total: ") + funcoes::TextoADireita(valorRecibo(d.total), 31)));
    r.push_back(linhaRecibo({}));
    if (c.listarRestantes && !lancamento) {
        r.push_back(linhaRecibo(QStringLiteral("Parcela(s) Restante(s):")));
        r.push_back(linhaRecibo(QStringLiteral("------------ ---------- --------------")));
        // The titles come from the caller in print order. One for which valorRestante returns
        // nothing gets no row, so the heading can stand without any title beneath it.
        for (const auto& t : restantes)
            if (const auto v = valorRestante(c, t, reimpressao))
                r.push_back(linhaTituloRecibo(t.documento, t.abc, t.figuras.vencimento, *v));
    }
    // Printed on a fresh receipt only; totalAReceber has no effect on the other two models. Here
    // 15 characters of label plus 23 again make 38.
    if (c.imprimirTotalDevedor && modelo == ModeloRecibo::Recebimento)
        r.push_back(linhaRecibo(QStringLiteral("Total Devedor: ") + funcoes::TextoADireita(valorRecibo(totalAReceber), 23)));
    r.push_back(linhaRecibo({}));
    // A blank message is skipped altogether rather than printed as an empty line.
    if (!c.mensagem1.trimmed().isEmpty()) r.push_back(linhaRecibo(c.mensagem1));
    if (!c.mensagem2.trimmed().isEmpty()) r.push_back(linhaRecibo(c.mensagem2));
    r.push_back(linhaRecibo({}));
    const QDate hoje = agora.date();
    // The place and date line uses the day in agora, not the stored date of the receipt, so a
    // later reprint given the current time shows the later day.
    r.push_back(centroRecibo(empresa.cidade.trimmed() + u' ' + QString::number(hoje.day()) + QStringLiteral(" de ") +
                             funcoes::MesExtenso(hoje.month()) + QStringLiteral(" de ") + QString::number(hoje.year())));
    r.push_back(linhaRecibo({}));
    r.push_back(linhaRecibo({}));
    r.push_back(centroRecibo(funcoes::Replicate(QStringLiteral("-"), 38)));
    r.push_back(centroRecibo(empresa.nomeFantasia));
    // This model returns before fimRecibo: it gets one blank line and the configured feed, but not
    // the two closing bytes.
    if (lancamento) {
        r.push_back(linhaRecibo({}));
        for (int i = 0; i < c.cfg.linhasPular; ++i) r.push_back(linhaRecibo({}));
        return r;
    }
    fimRecibo(r, c.cfg);
    return r;
}

ConfigExtrato ConfigExtrato::De(const UFuncoesCaixa::LinhaParametros& p)
{
    ConfigExtrato c;
    c.cfg.porta = p.Texto(QStringLiteral("porta"));
    c.cfg.linhasPular = p.Valor(QStringLiteral("numero_linhas_pular")).toInt();
    c.dadosCliente = p.Texto(QStringLiteral("extrato_cliente")).trimmed().toUpper() == QLatin1String("I");
    const QVariant listar = p.Valor(QStringLiteral("recibo_extrato"));
    // A null setting counts as yes; the titles are hidden only when the stored value reads as
    // false.
    c.listarTitulos = listar.isNull() || listar.toBool();
    // The setting holds a whole phrase, not a letter. Any other text, blank included, selects the
    // updated value.
    c.valorNominal = p.Texto(QStringLiteral("extrato")).trimmed().compare(QLatin1String("Imprime Valor Nominal"),
                                                                         Qt::CaseInsensitive) == 0;
    return c;
}

Escritas ComprovanteExtrato(const ConfigExtrato& c, const EmpresaRecibo& empresa, const ClienteExtrato& cliente,
                            const std::vector<Titulo>& titulos, const QDateTime& agora)
{
    Escritas r = cabecalhoRecibo(c.cfg, empresa, QStringLiteral("EXTRATO DEBITO"));
    r.push_back(dataHoraRecibo(agora));
    r.push_back(linhaRecibo({}));
    r.push_back(linhaRecibo(QStringLiteral("Cliente: ") + QString::number(cliente.codigo)));
    r.push_back(linhaRecibo(cliente.nome));
    if (c.dadosCliente) {
        r.push_back(linhaRecibo(cliente.endereco));
        r.push_back(linhaRecibo(cliente.bairro + u' ' + cliente.cidade));
        r.push_back(linhaRecibo(cliente.telefone));
    }
    r.push_back(linhaRecibo({}));
    Currency soma;
    // Summed with the same choice of value as the rows below, so the total agrees with them. It
    // runs apart from the listing because the total is printed even when the titles are not.
    for (const auto& t : titulos) soma += c.valorNominal ? t.figuras.valor : t.atual.valor;
    // The dashes of 10, 12, 10 and 13 with three spaces take the full 48 columns and match the row
    // widths of 11, 13, 11 and 13.
    const QString regua = QStringLiteral("---------- ------------ ---------- -------------");
    if (c.listarTitulos) {
        r.push_back(linhaRecibo(QStringLiteral("Emissão    Documento    Vencimento Valor Debito")));
        r.push_back(linhaRecibo(regua));
        for (const auto& t : titulos)
            r.push_back(linhaRecibo(
                funcoes::TextoAEsquerda(dataRecibo(t.emissao), 11) +
                funcoes::TextoAEsquerda(QString::number(t.documento) + u'/' + t.abc, 13) +
                funcoes::TextoAEsquerda(dataRecibo(t.figuras.vencimento), 11) +
                funcoes::TextoADireita(valorRecibo(c.valorNominal ? t.figuras.valor : t.atual.valor), 13)));
        r.push_back(linhaRecibo(regua));
    } else {
        // Without the listing a single rule separates the customer from the total.
        r.push_back(tracosRecibo());
    }
    // The amount is right-aligned in 13 columns, the same width as the value column of the
    // listing.
    r.push_back(linhaRecibo(QStringLiteral("Total ---------------------------> ") +
                            funcoes::TextoADireita(valorRecibo(soma), 13)));
    r.push_back(linhaRecibo({}));
    fimRecibo(r, c.cfg);
    return r;
}

}  // namespace RecebimentoConta
