// The HTML export of laid-out slip pages: each page one absolutely placed block of its own size, and
// in it every primitive of the page model at its place (texts, rules, frames, pictures as PNG data,
// barcode and QR modules as filled blocks). CSS2 only.
#include "banking/print/boletofcfortes.h"

#include <QBuffer>

namespace {

QString numeroHtml(double v)
{
    // QString::number writes a decimal point whatever the system locale, as CSS requires: 12.5
    // gives "12.50px".
    return QString::number(v, 'f', 2) + QStringLiteral("px");
}

QString caixaHtml(const QRectF &r)
{
    return QStringLiteral("left:%1;top:%2;width:%3;height:%4;")
        .arg(numeroHtml(r.left()), numeroHtml(r.top()), numeroHtml(r.width()), numeroHtml(r.height()));
}

QString escaparHtml(const QString &s)
{
    return s.toHtmlEscaped();
}

void textoHtml(QString &out, const report::Primitiva &p)
{
    const double tamanho = p.fonte.alturaUnidades();
    // The model places text by a point near its baseline, while CSS places the top of the box, so
    // the box moves up by 0.8 of the font height: y 100 with height 10 gives top 92.
    QString estilo = QStringLiteral("left:%1;top:%2;font-family:'%3';font-size:%4;")
                         .arg(numeroHtml(p.origem.x()), numeroHtml(p.origem.y() - tamanho * 0.8), p.fonte.familia, numeroHtml(tamanho));
    if (p.fonte.negrito) estilo += QStringLiteral("font-weight:bold;");
    // Turns the text counterclockwise about the box's top left corner; the default origin, the
    // centre, would shift it by an amount that depends on the text's length.
    if (p.rotacao == 90) estilo += QStringLiteral("-webkit-transform:rotate(-90deg);transform:rotate(-90deg);transform-origin:0 0;");
    // One arg call fills both places, so a "%1" inside the printed text is left as it is.
    out += QStringLiteral("<div class=\"t\" style=\"%1\">%2</div>\n").arg(estilo, escaparHtml(p.texto));
}

}  // namespace

QByteArray HtmlDasPaginasBoleto(const report::Documento &doc)
{
    // `.p` is positioned so that its children measure from the page's corner and not from the
    // body. `white-space:pre` keeps runs of spaces and stops long texts from wrapping.
    QString out = QStringLiteral(
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title>\n<style type=\"text/css\">\n"
        "body{margin:0;background:#808080}\n.p{position:relative;background:#fff;margin:8px auto;overflow:hidden}\n"
        ".p div{position:absolute;margin:0;padding:0}\n.t{white-space:pre;line-height:1}\n.m{background:#000}\n"
        "</style></head><body>\n")
                      .arg(escaparHtml(doc.titulo));
    for (const report::PaginaModelo &pg : doc.paginas) {
        out += QStringLiteral("<div class=\"p\" style=\"width:%1;height:%2\">\n")
                   .arg(numeroHtml(report::mm(pg.tamanhoMm.width())), numeroHtml(report::mm(pg.tamanhoMm.height())));
        for (const report::Primitiva &p : pg.itens) {
            switch (p.tipo) {
            case report::TipoPrimitiva::Texto:
                textoHtml(out, p);
                break;
            case report::TipoPrimitiva::Linha: {
                // A line drawn right to left or upwards has a negative size, which CSS rejects, so
                // it is normalized first.
                const QRectF r = p.ret.normalized();
                const bool horizontal = r.height() < r.width();
                // The line becomes a filled box at least 0.5 thick, so hairlines don't vanish: 100
                // wide with thickness 0.2 gives a box of 100 by 0.5.
                const QRectF l = horizontal ? QRectF(r.left(), r.top(), r.width(), std::max(p.espessura, 0.5))
                                            : QRectF(r.left(), r.top(), std::max(p.espessura, 0.5), r.height());
                out += QStringLiteral("<div class=\"m\" style=\"%1\"></div>\n").arg(caixaHtml(l));
                break;
            }
            case report::TipoPrimitiva::Retangulo: {
                QString estilo = caixaHtml(p.ret);
                if (p.fundo.isValid()) estilo += QStringLiteral("background:%1;").arg(p.fundo.name());
                if (p.espessura > 0)
                    estilo += QStringLiteral("border:%1 solid %2;").arg(numeroHtml(p.espessura), p.cor.name());
                out += QStringLiteral("<div style=\"%1\"></div>\n").arg(estilo);
                break;
            }
            case report::TipoPrimitiva::Imagem: {
                // The picture is embedded as base64, so the page needs no separate image files. It
                // is stretched to fill its rectangle.
                QByteArray png;
                QBuffer b(&png);
                b.open(QIODevice::WriteOnly);
                p.imagem.save(&b, "PNG");
                out += QStringLiteral("<div style=\"%1\"><img alt=\"\" style=\"width:100%;height:100%\" src=\"data:image/png;base64,%2\"></div>\n")
                           .arg(caixaHtml(p.ret), QString::fromLatin1(png.toBase64()));
                break;
            }
            case report::TipoPrimitiva::Modulos:
                for (const QRectF &m : p.modulos) out += QStringLiteral("<div class=\"m\" style=\"%1\"></div>\n").arg(caixaHtml(m));
                break;
            }
        }
        out += QStringLiteral("</div>\n");
    }
    out += QStringLiteral("</body></html>\n");
    // The encoding must match the charset declared in the head, or accented letters would show
    // wrongly.
    return out.toUtf8();
}
