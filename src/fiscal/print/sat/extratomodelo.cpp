/*
 * Builds the receipt as a list of lines that knows nothing of the output, from a sale or from a
 * cancellation with the sale it cancels. The helpers append to one vector, so the order of calls
 * is the order on paper: issuer, number, consumer, body, key with codes, closing. Amounts and
 * dates are turned into text here, and item lines are fitted to the column count. With
 * ImprimeQRCodeLateral the serial, date and app message leave their own lines and travel in the
 * `lateral` list of the QR line.
 */
#include "fiscal/print/sat/extratomodelo.h"

#include "fiscal/framework/pcnconversao.h"
#include "platform/virautil.h"

#include <QFileInfo>

using namespace pcnCFe;
using VIRaUtil::OnlyNumber;

namespace {

using L = ExtratoLinha;

QString dinheiro(const Currency &c) { return c.toStringBR(2, true); }

// Rounds while the value is still a Decimal, so that the step to Currency does not round it a
// first time at its own precision.
QString decimalBR(const Decimal &d, int casas) { return d.roundTo(casas).toCurrency().toStringBR(casas, true); }

// Whole quantities drop the decimals: 2 prints as "2", while 1.5 with three places prints as
// "1,500".
QString quantidade(const Currency &q, int casas)
{
    if (q.fractionTenThousandths() == 0)
        return q.toStringBR(0, true);
    return q.toStringBR(casas, true);
}

// Fourteen digits get the CNPJ mask; everything else is treated as a CPF and filled with zeros on
// the left, so 1234567890 gives "012.345.678-90". An empty value would come out as all zeros,
// which is why the callers test for it first.
QString cpfCnpjFormatado(const QString &v)
{
    const QString d = OnlyNumber(v);
    if (d.size() == 14)
        return d.mid(0, 2) + u'.' + d.mid(2, 3) + u'.' + d.mid(5, 3) + u'/' + d.mid(8, 4) + u'-' + d.mid(12, 2);
    const QString c = d.rightJustified(11, QLatin1Char('0'));
    return c.mid(0, 3) + u'.' + c.mid(3, 3) + u'.' + c.mid(6, 3) + u'-' + c.mid(9, 2);
}

QString serieFormatada(int serie)
{
    const QString s = QString::number(serie).rightJustified(9, QLatin1Char('0'));
    return s.mid(0, 3) + u'.' + s.mid(3, 3) + u'.' + s.mid(6, 3);
}

QString dataHora(const TDateTime &dh) { return dh.toString(QStringLiteral("dd/MM/yyyy - hh:mm:ss")); }

L texto(const QString &t, bool negrito = false, int tamanho = 0, L::Alinhamento a = L::Esquerda)
{
    L l;
    l.texto = t;
    l.negrito = negrito;
    l.tamanho = tamanho;
    l.alinhamento = a;
    return l;
}

L valor(const QString &t, const QString &direita, bool negrito = false, int tamanho = 0)
{
    L l = texto(t, negrito, tamanho);
    l.direita = direita;
    return l;
}

// For a line that is not text, `s` is the content to encode, or the file path for Logo.
L de(L::Tipo t, const QString &s = QString())
{
    L l;
    l.tipo = t;
    l.texto = s;
    return l;
}

struct Emitente {
    QString xFant, xNome, CNPJ, IE, IM;
    TenderEmit ender;
};

void emitente(QVector<L> &v, const Emitente &e, const ExtratoConfig &cfg)
{
    if (cfg.LogoVisible && !cfg.Logo.isEmpty() && QFileInfo::exists(cfg.Logo))
        v << de(L::Logo, cfg.Logo);
    if (!e.xFant.isEmpty())
        v << texto(e.xFant, true, 1, L::Centro);
    v << texto(e.xNome, false, 0, L::Centro);
    const TenderEmit &a = e.ender;
    QString l1 = a.xLgr;
    if (!a.nro.isEmpty()) l1 += QStringLiteral(", ") + a.nro;
    if (!a.xCpl.isEmpty()) l1 += QStringLiteral(" - ") + a.xCpl;
    QString l2 = a.xBairro;
    if (!a.xMun.isEmpty()) l2 += QStringLiteral(" - ") + a.xMun;
    // CEP is a number and has lost its leading zeros: 1310100 is filled to 01310100 and printed as
    // "01310-100". Zero means there is none.
    if (a.CEP != 0) {
        const QString cep = QString::number(a.CEP).rightJustified(8, QLatin1Char('0'));
        l2 += QStringLiteral(" - ") + cep.left(5) + u'-' + cep.mid(5);
    }
    v << texto(l1, false, 0, L::Centro) << texto(l2, false, 0, L::Centro);
    QString doc = QStringLiteral("CNPJ:") + e.CNPJ;
    if (!e.IE.isEmpty()) doc += QStringLiteral(" IE:") + e.IE;
    if (!e.IM.isEmpty()) doc += QStringLiteral(" IM:") + e.IM;
    v << texto(doc, false, -1, L::Centro);
}

Emitente emitenteDe(const TCFe &c)
{
    return {c.Emit.xFant, c.Emit.xNome, c.Emit.CNPJ, c.Emit.IE, c.Emit.IM, c.Emit.EnderEmit};
}

QString linhaNumero(bool homologacao, const QString &numero)
{
    return QStringLiteral("EXTRATO N° %1 do CUPOM FISCAL ELETRÔNICO - SAT").arg(homologacao ? QStringLiteral("000000") : numero);
}

void marcaTeste(QVector<L> &v)
{
    v << texto(QStringLiteral("= T E S T E ="), true, 0, L::Centro) << de(L::Espaco);
    for (int i = 0; i < 3; ++i)
        v << texto(QString(45, QLatin1Char('>')), false, 0, L::Centro);
}

// The one-entry form used beside the QR code. A document comes first, masked, with the name after
// " - "; without a document the name stands alone. An empty result tells the caller to leave out
// the "Consumidor" heading as well.
QString textoConsumidor(const QString &cpfCnpj, const QString &nome, const ExtratoConfig &cfg)
{
    QString r = nome.trimmed();
    const QString doc = cpfCnpj.trimmed();
    if (r.isEmpty() && doc.isEmpty() && cfg.ImprimeCPFNaoInformado)
        r = QStringLiteral("CONSUMIDOR NÃO IDENTIFICADO");
    if (!doc.isEmpty())
        r = cpfCnpjFormatado(doc) + (nome.trimmed().isEmpty() ? QString() : QStringLiteral(" - ") + nome.trimmed());
    return r;
}

// Without a document the block depends on ImprimeCPFNaoInformado: when that is off, the name is
// dropped too.
void consumidor(QVector<L> &v, const QString &cpfCnpj, const QString &nome, const ExtratoConfig &cfg, bool comRegras)
{
    if (cpfCnpj.trimmed().isEmpty() && !cfg.ImprimeCPFNaoInformado)
        return;
    if (comRegras)
        v << de(L::Regra);
    v << texto(QStringLiteral("CPF/CNPJ Consumidor: ") +
               (cpfCnpj.trimmed().isEmpty() ? QStringLiteral("CONSUMIDOR NÃO IDENTIFICADO") : cpfCnpjFormatado(cpfCnpj)));
    if (!nome.trimmed().isEmpty())
        v << texto(QStringLiteral("Razão Social/Nome: ") + nome.trimmed());
    if (comRegras)
        v << de(L::Regra);
}

// Serial, date, key, barcodes and the QR block of one coupon.
void chaveEQR(QVector<L> &v, int serie, const TDateTime &dh, const QString &chave, const QString &qr,
              const QStringList &lateralExtra, const ExtratoConfig &cfg)
{
    if (!cfg.ImprimeQRCodeLateral) {
        v << texto(QStringLiteral("SAT N°: ") + serieFormatada(serie), true, 0, L::Centro);
        v << texto(dataHora(dh), false, 0, L::Centro);
    }
    v << texto(ChaveEmGrupos(chave), false, -1, L::Centro);
    // The 44 digits are split into two barcodes of 22, each half as wide as one for the whole key
    // would need.
    v << de(L::Barras, chave.left(22)) << de(L::Barras, chave.mid(22, 22));
    v << de(L::Espaco);
    // The QR line is added even when the code is switched off, with empty text, because it also
    // carries the `lateral` texts. It must stay the last line added here: the callers reach it
    // through v.last() to append more.
    L q = de(L::QRCode, cfg.ImprimeQRCode ? qr : QString());
    if (cfg.ImprimeQRCodeLateral) {
        q.lateral = lateralExtra;
        q.lateral << QStringLiteral("N° Série SAT ") + serieFormatada(serie) << dataHora(dh);
    }
    v << q;
}

void fechamento(QVector<L> &v, const ExtratoConfig &cfg)
{
    v << de(L::RegraSolida);
    if (!cfg.ImprimeQRCodeLateral)
        v << texto(cfg.MsgAppQRCode, false, -1, L::Centro);
    if (!cfg.Sistema.isEmpty())
        v << texto(cfg.Sistema, false, -1, L::Centro);
    if (!cfg.Site.isEmpty())
        v << texto(cfg.Site, false, -1, L::Centro);
    v << de(L::Espaco) << de(L::Regra);
}

// Works on its own copy, so the caller's configuration is not changed, and the builders also work
// when called without the receipt component.
ExtratoConfig comMensagem(ExtratoConfig cfg, int cUF)
{
    if (cfg.MsgAppQRCode.isEmpty())
        cfg.MsgAppQRCode = MensagemAppPadrao(cUF);
    return cfg;
}

// Filled by position, so the order must follow the fields of ExtratoLogo.
ExtratoLogo logoDe(const ExtratoConfig &cfg)
{
    return {cfg.LogoWidth, cfg.LogoHeigth, cfg.LogoStretch, cfg.LogoAutoSize, cfg.LogoCenter, cfg.ImprimeLogoLateral};
}

bool positivo(const Currency &c) { return c > Currency(); }

} // namespace

// Automatic size takes the picture's own size, narrowed to the usable width: 600x200 at 288 gives
// 288x96. A fixed box is filled when stretching, otherwise the picture is fitted inside: 600x200
// in a 200x100 box gives 200x66. A lateral logo uses the fixed box and is not narrowed. The result
// is at least one pixel each way, since a very flat picture could shrink to a height of zero.
QSize ExtratoLogo::Tamanho(const QSize &figura, int larguraUtil) const
{
    if (figura.isEmpty())
        return {};
    QSize caixa = lateral || !autoTamanho ? QSize(largura, altura) : figura;
    if (!lateral && caixa.width() > larguraUtil)
        caixa = QSize(larguraUtil, caixa.height() * larguraUtil / caixa.width());
    if (esticar || (autoTamanho && !lateral))
        return caixa.expandedTo(QSize(1, 1));
    return figura.scaled(caixa, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

// Plain text lines with their value, plus the texts beside the QR code. The contents of barcodes
// and QR codes and the logo path are left out.
QStringList ExtratoModelo::Textos() const
{
    QStringList r;
    for (const ExtratoLinha &l : linhas) {
        if (l.tipo == ExtratoLinha::Texto)
            r << (l.direita.isEmpty() ? l.texto : l.texto + QLatin1Char(' ') + l.direita);
        r << l.lateral;
    }
    return r;
}

QString MensagemAppPadrao(int cUF)
{
    return QStringLiteral("Consulte o QR Code pelo aplicativo  \"%1\", disponível na AppStore (Apple) e PlayStore (Android)")
        .arg(cUF == 35 ? QStringLiteral("De olho na nota") : QStringLiteral("Sua Nota Tem Valor"));
}

// Five fields in a fixed order, joined by '|': key, date and time, amount, document, signature. A
// missing document leaves its field empty, so the later ones keep their place. The amount uses
// toString and the document stays unmasked, unlike the forms printed on paper.
QString CalcularConteudoQRCode(const QString &id, const QString &cpfCnpj, const QString &assinaturaQR, const Currency &valor,
                               const TDateTime &dataHora)
{
    return id + u'|' + dataHora.toString(QStringLiteral("yyyyMMddhhmmss")) + u'|' + valor.toString(2) + u'|' +
           cpfCnpj.trimmed() + u'|' + assinaturaQR;
}

// 44 digits become 11 groups with 10 blanks, 54 characters. ESC/POS output at 48 or 42 columns
// still fits that on one line in its smaller font; at 32 columns it wraps at a blank between
// groups. In the titles the blanks are turned into underscores.
QString ChaveEmGrupos(const QString &chave)
{
    QStringList g;
    for (qsizetype i = 0; i < chave.size(); i += 4)
        g << chave.mid(i, 4);
    return g.join(QLatin1Char(' '));
}

// Expects the digits alone, without "CFe" in front. The characters are compared directly because
// QChar::isDigit also accepts digits of other scripts.
bool ChaveCFeValida(const QString &chave)
{
    if (chave.size() != 44)
        return false;
    for (const QChar c : chave)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// A longer text is cut to 60 characters, so that a wrong value does not flood the message.
QString MensagemChaveCFeInvalida(const QString &chave)
{
    const QString visivel = chave.size() > 60 ? chave.left(60) + QStringLiteral("...") : chave;
    return QStringLiteral("O Id do CF-e não é \"CFe\" seguido de 44 dígitos: \"%1\"").arg(visivel);
}

// Gives the text of one item for `W` columns, without number or item value: the caller puts the
// number before the first line and the value beside the last. Fuel shows three decimals in the
// unit price whatever the configuration says.
QStringList LinhasItem(const TDetCollectionItem &d, const ExtratoConfig &cfg, int W)
{
    const TProd &p = d.Prod;
    const QString codigo = cfg.ImprimeCodigoEan && !p.cEAN.trimmed().isEmpty() ? p.cEAN.trimmed() : p.cProd.trimmed();
    const QString qtd = quantidade(p.qCom, cfg.CasasqCom);
    const QString vun = p.EhCombustivel ? decimalBR(p.vUnCom, 3) : decimalBR(p.vUnCom, cfg.CasasvUnCom);
    const QString taxa = positivo(d.Imposto.vItem12741) ? QStringLiteral(" (") + dinheiro(d.Imposto.vItem12741) + QStringLiteral(") ")
                                                        : QString();
    if (cfg.ImprimeEmUmaLinha) {
        const QString linha = codigo + QStringLiteral(" [DesProd] ") + qtd + u' ' + p.uCom.trimmed() + QStringLiteral(" X ") + vun + taxa;
        const int largura = qMax(0, W - static_cast<int>(linha.size()));
        QString desc = p.xProd.trimmed().left(largura).leftJustified(largura, QLatin1Char(' '));
        QString r = linha;
        r.replace(QStringLiteral("[DesProd]"), desc);
        return {r};
    }
    QStringList r;
    QString l1 = codigo + u' ' + p.xProd.trimmed();
    if (!d.infAdProd.trimmed().isEmpty())
        l1 += u'-' + d.infAdProd;
    // A ';' in the description or in the extra text starts a new line.
    r << l1.split(QLatin1Char(';'));
    // Each '|' marks a gap, and the free columns are shared among the gaps. With W 42, "2|UN X
    // 5,00|||" has 10 characters of text and 4 gaps, so 32 columns are free and each gap gets 8. A
    // remainder goes to the last gaps, one column each: 34 free would give 8, 8, 9, 9.
    QString l2 = (qtd + u'|' + p.uCom.trimmed() + QStringLiteral(" X ") + vun + u'|' + taxa + u'|' + u'|').left(W).trimmed();
    const int seps = static_cast<int>(l2.count(QLatin1Char('|')));
    const int faltam = W - (static_cast<int>(l2.size()) - seps);
    QString out;
    int i = 0;
    for (const QChar ch : l2) {
        if (ch != QLatin1Char('|')) {
            out += ch;
            continue;
        }
        int n = 0;
        if (seps > 0 && faltam > 0)
            n = faltam / seps + (i >= seps - faltam % seps ? 1 : 0);
        out += QString(n, QLatin1Char(' '));
        ++i;
    }
    r << out;
    return r;
}

ExtratoModelo MontarExtratoVenda(const TCFe &c, const ExtratoConfig &cfgIn, bool resumido, int colunas)
{
    const ExtratoConfig cfg = comMensagem(cfgIn, c.ide.cUF);
    ExtratoModelo m;
    m.logo = logoDe(cfg);
    m.titulo = QStringLiteral("CFe-") + ChaveEmGrupos(c.infCFe.ID).replace(QLatin1Char(' '), QLatin1Char('_'));
    QVector<L> &v = m.linhas;
    const bool homolog = c.ide.tpAmb == taHomologacao;
    emitente(v, emitenteDe(c), cfg);
    v << texto(linhaNumero(homolog, QString::number(c.ide.nCFe).rightJustified(6, QLatin1Char('0'))), true, 0, L::Centro);
    if (homolog)
        marcaTeste(v);
    if (!cfg.ImprimeQRCodeLateral)
        consumidor(v, c.Dest.CNPJCPF, c.Dest.xNome, cfg, true);
    if (!resumido) {
        v << texto(QStringLiteral("#|COD|DESC|QTD|UN| VL UN R$|(VLTR R$)*| VL ITEM R$"), false, -1);
        v << de(L::Regra);
        // At 48 columns W is 46, and LinhasItem gets 42, because the number "001 " or the same
        // four blanks stand before each piece.
        const int W = colunas - 2;
        for (int i = 0; i < c.Det.Count(); ++i) {
            const TDetCollectionItem &d = *c.Det[i];
            const QStringList linhas = LinhasItem(d, cfg, W - 4);
            for (int k = 0; k < linhas.size(); ++k) {
                L l = texto((k == 0 ? QString::number(d.nItem).rightJustified(3, QLatin1Char('0')) + u' ' : QStringLiteral("    ")) +
                            linhas[k], false, -1);
                if (k == linhas.size() - 1)
                    l.direita = dinheiro(d.Prod.vProd);
                v << l;
            }
            bool extra = false;
            auto adicionar = [&](const char *t, const QString &sinal, const Currency &val) {
                if (!positivo(val))
                    return;
                v << valor(QString::fromUtf8(t), sinal + dinheiro(val), false, -1);
                extra = true;
            };
            if (cfg.ImprimeDescAcrescItem) {
                adicionar("desconto sobre item", QStringLiteral("-"), d.Prod.vDesc);
                adicionar("acréscimo sobre item", QStringLiteral("+"), d.Prod.vOutro);
                adicionar("rateio de desconto sobre subtotal", QStringLiteral("-"), d.Prod.vRatDesc);
                adicionar("rateio de acréscimo sobre subtotal", QStringLiteral("+"), d.Prod.vRatAcr);
            }
            if (positivo(d.Imposto.ISSQN.vDeducISSQN)) {
                adicionar("Dedução para ISSQN", QStringLiteral("-"), d.Imposto.ISSQN.vDeducISSQN);
                v << valor(QStringLiteral("Base de cálculo ISSQN"), dinheiro(d.Imposto.ISSQN.vBC), false, -1);
            }
            // A blank line sets off an item that printed adjustments. The last item needs none, as
            // one follows the loop anyway.
            if (extra && i < c.Det.Count() - 1)
                v << de(L::Espaco);
        }
        v << de(L::Espaco);
    }
    const TTotal &t = c.Total;
    // The net of surcharges and discounts: 2,00 against 5,00 prints as "-3,00". If they cancel
    // out, the line is left out. The sign is written by hand, hence the abs() on the amount.
    const Currency descAcr = t.ICMSTot.vOutro - t.ICMSTot.vDesc;
    if (!descAcr.isZero() || !t.DescAcrEntr.vDescSubtot.isZero() || !t.DescAcrEntr.vAcresSubtot.isZero())
        v << valor(QStringLiteral("Total Bruto de Itens"), dinheiro(t.ICMSTot.vProd));
    if (!descAcr.isZero())
        v << valor(QStringLiteral("Total de descontos / acréscimos sobre item"),
                   (descAcr.isNegative() ? QStringLiteral("-") : QStringLiteral("+")) + dinheiro(descAcr.abs()));
    if (positivo(t.DescAcrEntr.vDescSubtot))
        v << valor(QStringLiteral("Desconto sobre subtotal"), QStringLiteral("-") + dinheiro(t.DescAcrEntr.vDescSubtot));
    if (positivo(t.DescAcrEntr.vAcresSubtot))
        v << valor(QStringLiteral("Acréscimo sobre subtotal"), QStringLiteral("+") + dinheiro(t.DescAcrEntr.vAcresSubtot));
    v << valor(QStringLiteral("TOTAL R$"), dinheiro(t.vCFe), true, 1);
    v << de(L::Espaco);
    for (const TMPCollectionItem *mp : c.Pagto)
        v << valor(CodigoMPToDescricao(mp->cMP), dinheiro(mp->vMP));
    if (positivo(c.Pagto.vTroco))
        v << valor(QStringLiteral("Troco R$"), dinheiro(c.Pagto.vTroco));
    if (c.obsFisco.Count() > 0) {
        if (c.Emit.cRegTrib == RTSimplesNacional)
            v << texto(QStringLiteral("ICMS a ser recolhido conforme LC 123/2006 - Simples Nacional"), false, -1);
        for (const TobsFiscoCollectionItem *o : c.obsFisco)
            v << texto(o->xCampo + u'-' + o->xTexto, false, -1);
    }
    const TEntrega &e = c.Entrega;
    // The address counts as given when one of these five fields is filled; a UF alone does not
    // print it.
    if (!(e.xLgr.trimmed() + e.nro.trimmed() + e.xCpl.trimmed() + e.xBairro.trimmed() + e.xMun.trimmed()).isEmpty()) {
        QString s = QStringLiteral("ENDEREÇO DE ENTREGA: ") + e.xLgr;
        if (!e.nro.isEmpty()) s += QStringLiteral(", ") + e.nro;
        if (!e.xCpl.isEmpty()) s += u' ' + e.xCpl;
        if (!e.xBairro.isEmpty()) s += u' ' + e.xBairro;
        if (!e.xMun.isEmpty()) s += u' ' + e.xMun + u'-' + e.UF;
        v << texto(s, false, -1);
    }
    if (!c.InfAdic.infCpl.isEmpty() || (cfg.ImprimeMsgOlhoNoImposto && positivo(t.vCFeLei12741))) {
        v << de(L::Espaco) << texto(QStringLiteral("OBSERVAÇÕES DO CONTRIBUINTE"), false, -1);
        for (const QString &l : c.InfAdic.infCpl.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            v << texto(l, true, -1);
        if (positivo(t.vCFeLei12741)) {
            v << valor(QStringLiteral("Valor aproximado dos Tributos deste Cupom"), dinheiro(t.vCFeLei12741), false, -1);
            v << texto(QStringLiteral("(Conforme Lei Fed. 12.741/2012)"), false, -1);
            if (!resumido && !cfg.ImprimeQRCodeLateral)
                v << texto(QStringLiteral("* Valor Aproximado dos Tributos dos Itens"), false, -1);
        }
    }
    // Collected in both modes, but chaveEQR uses it just when the texts go beside the QR code.
    QStringList lateral;
    const QString cons = textoConsumidor(c.Dest.CNPJCPF, c.Dest.xNome, cfg);
    if (!cons.isEmpty())
        lateral << QStringLiteral("Consumidor") << cons;
    QStringList fim = {cfg.MsgAppQRCode, QStringLiteral("* Valor Aproximado dos Tributos dos Itens")};
    chaveEQR(v, c.ide.nserieSAT, c.ide.dh, c.infCFe.ID,
             CalcularConteudoQRCode(c.infCFe.ID, c.Dest.CNPJCPF, c.ide.assinaturaQRCODE, t.vCFe, c.ide.dh), lateral, cfg);
    // Must come right after chaveEQR, while the QR line is still the last one, and before
    // fechamento adds to the list. The texts then read consumer, serial, date, app message, tax
    // note.
    if (cfg.ImprimeQRCodeLateral)
        v.last().lateral << fim;
    fechamento(v, cfg);
    return m;
}

// Prints two key blocks: first the cancelled sale `c`, then the cancellation `k`. Issuer, consumer
// and total come from the sale, while title and receipt number come from the cancellation. The
// column count has no use here, as there are no item lines to fit.
ExtratoModelo MontarExtratoCancelamento(const TCFe &c, const TCFeCanc &k, const ExtratoConfig &cfgIn, int colunas)
{
    Q_UNUSED(colunas);
    const ExtratoConfig cfg = comMensagem(cfgIn, c.ide.cUF);
    ExtratoModelo m;
    m.logo = logoDe(cfg);
    m.titulo = QStringLiteral("CFeCan-") + ChaveEmGrupos(k.infCFe.ID).replace(QLatin1Char(' '), QLatin1Char('_'));
    QVector<L> &v = m.linhas;
    const bool homolog = c.ide.tpAmb == taHomologacao;
    emitente(v, emitenteDe(c), cfg);
    v << de(L::Espaco) << texto(linhaNumero(homolog, QString::number(k.ide.nCFe)), true, 0, L::Centro) << de(L::Espaco);
    v << texto(QStringLiteral("CANCELAMENTO"), true, 0, L::Centro);
    if (homolog)
        marcaTeste(v);
    v << texto(QStringLiteral("DADOS DO CUPOM FISCAL ELETRÔNICO CANCELADO"), true);
    consumidor(v, c.Dest.CNPJCPF, QString(), cfg, false);
    v << valor(QStringLiteral("TOTAL R$   "), dinheiro(c.Total.vCFe), true);
    QStringList lateral;
    const QString cons = textoConsumidor(c.Dest.CNPJCPF, c.Dest.xNome, cfg);
    if (!cons.isEmpty())
        lateral << QStringLiteral("Consumidor") << cons;
    chaveEQR(v, c.ide.nserieSAT, c.ide.dh, c.infCFe.ID,
             CalcularConteudoQRCode(c.infCFe.ID, c.Dest.CNPJCPF, c.ide.assinaturaQRCODE, c.Total.vCFe, c.ide.dh), lateral, cfg);
    // The app message goes beside the first code alone; the second block gets just its own serial
    // and date.
    if (cfg.ImprimeQRCodeLateral)
        v.last().lateral << cfg.MsgAppQRCode;
    v << de(L::Regra) << texto(QStringLiteral("DADOS DO CUPOM FISCAL ELETRÔNICO DE CANCELAMENTO"), true, -1);
    chaveEQR(v, k.ide.nserieSAT, k.ide.dh, k.infCFe.ID,
             CalcularConteudoQRCode(k.infCFe.ID, k.Dest.CNPJCPF, k.ide.assinaturaQRCODE, k.Total.vCFe, k.ide.dh), {}, cfg);
    fechamento(v, cfg);
    return m;
}
