#pragma once
// The fixed captions of a declared report that their boxes do not hold (the engine prints only the
// head of such a text): each variant laid out over its statements' rows for the declaration's
// defaults, the captions checked as declared. One line per caption, "class: band/item "text"".

#include "platform/exception.h"
#include "platform/report/relatorio.h"
#include "reports/declaracao.h"

#include <QDate>
#include <QSqlDatabase>
#include <QStringList>

namespace qvrtest {

inline QStringList legendasCortadas(const relatorios::Declaracao& declarada, QSqlDatabase db, const QDate& hoje)
{
    QStringList r;
    // as the form opens it (the defaults that follow the installation and the day)
    const relatorios::Declaracao d = relatorios::declaracaoAberta(declarada);
    for (const relatorios::VarianteDecl& v : d.variantes) {
        relatorios::Execucao e;
        e.declaracao = &d;
        e.variante = &v;
        e.valores = relatorios::valoresPadrao(d, hoje);
        e.valores.hoje = hoje;
        e.titulo = v.titulo.isEmpty() ? d.caption : v.titulo;
        try {
            if (d.antesConsultar) d.antesConsultar(e, db);
            for (const relatorios::ConsultaDecl& c : v.consultas) e.dados.push_back(relatorios::montar(d, c, e.valores).ler(db));
            if (d.depoisConsultar) d.depoisConsultar(e, db);
            const auto relatorio = relatorios::montarRelatorio(e, QStringLiteral("LOJA"));
            if (!relatorio) continue;
            for (const report::TextoCortado& t : report::textosQueNaoCabem(*relatorio))
                r << QStringLiteral("%1: %2/%3 \"%4\"").arg(d.classe, t.banda, t.item, t.texto);
        } catch (const Exception& x) {
            r << QStringLiteral("%1: %2").arg(d.classe, x.Message());
        }
    }
    return r;
}

}  // namespace qvrtest
