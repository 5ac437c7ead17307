#pragma once
// A roll being laid out (the receipts and the simplified DANFE): every line is a band of its own that
// grows with its text, so the single page grows with the content and nothing is clipped.

#include "platform/report/relatorio.h"

namespace danfe {

// A face by name, in points, or in layout units when pixels is given.
inline report::Fonte fonteDe(const QString& familia, double pontos, bool negrito = false, double pixels = 0)
{
    report::Fonte f;
    f.familia = familia;
    f.pontos = pontos;
    f.pixels = pixels;
    f.negrito = negrito;
    return f;
}

// One roll being laid out: every line is a band of its own that grows with its text.
class Rolo {
public:
    Rolo(report::Relatorio& r, double largura) : r_(r), largura_(largura) {}

    report::Banda& linha(report::PapelBanda papel, const QString& nome, const QString& texto, const report::Fonte& f,
                 report::Alinhamento a = report::Alinhamento::Centro, const QColor& cor = Qt::black, const QColor& fundo = {})
    {
        report::Banda& b = r_.adicionarBanda(papel, nome, report::alturaLinha(f) + 1);
        b.cresce = true;
        report::Item& m = b.memo(nome + QStringLiteral("_m"), QRectF(0, 0, largura_, report::alturaLinha(f)), texto, f, false);
        m.alinhamento = a;
        m.cresce = true;
        m.cor = cor;
        m.fundo = fundo;
        return b;
    }
    report::Banda& valor(report::PapelBanda papel, const QString& nome, const QString& rotulo, const QString& valor, const report::Fonte& f)
    {
        report::Banda& b = r_.adicionarBanda(papel, nome, report::alturaLinha(f) + 1);
        b.texto(nome + QStringLiteral("_r"), QRectF(0, 0, largura_ * 0.65, report::alturaLinha(f)), rotulo, f);
        b.texto(nome + QStringLiteral("_v"), QRectF(largura_ * 0.65, 0, largura_ * 0.35, report::alturaLinha(f)), valor, f, report::Alinhamento::Direita);
        return b;
    }
    report::Banda& regua(report::PapelBanda papel, const QString& nome)
    {
        report::Banda& b = r_.adicionarBanda(papel, nome, 5);
        b.linha(nome + QStringLiteral("_l"), QPointF(0, 2), QPointF(largura_, 2), 0.5);
        return b;
    }
    double largura() const { return largura_; }

private:
    report::Relatorio& r_;
    double largura_;
};

}  // namespace danfe
