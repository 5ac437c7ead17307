// Grid layouts as one JSON text: the registry keeps it under the name, the ini file under
// [Grade] Layout.
#include "platform/settings.h"
#include "shell/ui/funcoes_grade.h"
#include "shell/ui/tgrade.h"

#include <QDir>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTableView>

namespace funcoes {
namespace {

const QString kChave = QStringLiteral("Layout");

// The name goes into the path as it stands: "vendas" gives vendas.ini in the data directory.
QString arquivoIni(const QString& nome) { return QDir(platform::dataDir()).filePath(nome + QStringLiteral(".ini")); }

QJsonObject layoutDe(const TGrade& g)
{
    const QHeaderView* h = g.view()->horizontalHeader();
    QJsonArray colunas;
    // v walks the header by position on screen and logicalIndex turns it into the model's column,
    // so the order of the array is itself the saved column order and no position is stored.
    for (int v = 0; v < h->count(); ++v) {
        const int c = h->logicalIndex(v);
        QJsonObject o;
        o[QStringLiteral("nome")] = g.nomeColuna(c);
        o[QStringLiteral("largura")] = h->sectionSize(c);
        o[QStringLiteral("visivel")] = !h->isSectionHidden(c);
        o[QStringLiteral("filtro")] = g.filtro(c);
        o[QStringLiteral("sumario")] = int(g.sumario(c));
        colunas.append(o);
    }
    QJsonObject l;
    l[QStringLiteral("colunas")] = colunas;
    const int ordem = h->sortIndicatorSection();
    // The header can keep an indicator section while the proxy sorts by nothing (-1), so both are
    // checked before an order is saved.
    if (g.proxy()->sortColumn() >= 0 && ordem >= 0 && ordem < g.colunas()) {
        l[QStringLiteral("ordem")] = g.nomeColuna(ordem);
        l[QStringLiteral("descendente")] = h->sortIndicatorOrder() == Qt::DescendingOrder;
    }
    QJsonArray grupos;
    for (int c : g.agrupamento())
        grupos.append(g.nomeColuna(c));
    if (!grupos.isEmpty())
        l[QStringLiteral("agrupamento")] = grupos;
    l[QStringLiteral("linhaFiltro")] = g.linhaFiltroVisivel();
    l[QStringLiteral("rodape")] = g.rodapeVisivel();
    return l;
}

// Columns are matched by name, not by index, so a layout saved from a grid with other columns
// still applies to those both have.
void aplicar(TGrade& g, const QJsonObject& l)
{
    QHeaderView* h = g.view()->horizontalHeader();
    int posicao = 0;
    for (const QJsonValue& v : l.value(QStringLiteral("colunas")).toArray()) {
        const QJsonObject o = v.toObject();
        const int c = g.colunaPorNome(o.value(QStringLiteral("nome")).toString());
        if (c < 0)
            continue;
        // posicao advances only for columns found, so skipped names leave no gap. With A, D, C on
        // screen and C, B, A saved, C moves to 0, B is skipped, A takes 1, and D, not in the
        // layout, ends last.
        h->moveSection(h->visualIndex(c), posicao++);
        // A hidden section reports size 0 when saved, and a missing entry reads as 0 too: either
        // leaves the column its present width.
        const int largura = o.value(QStringLiteral("largura")).toInt();
        if (largura > 0)
            h->resizeSection(c, largura);
        h->setSectionHidden(c, !o.value(QStringLiteral("visivel")).toBool(true));
        g.setFiltro(c, o.value(QStringLiteral("filtro")).toString());
        const int s = o.value(QStringLiteral("sumario")).toInt();
        // The number comes from stored text, so it is checked against the enum's range before the
        // cast; anything outside becomes Nenhum.
        g.setSumario(c, s >= 0 && s <= int(TipoSumario::Maximo) ? TipoSumario(s) : TipoSumario::Nenhum);
    }
    const int ordem = g.colunaPorNome(l.value(QStringLiteral("ordem")).toString());
    if (ordem >= 0)
        g.view()->sortByColumn(ordem, l.value(QStringLiteral("descendente")).toBool() ? Qt::DescendingOrder : Qt::AscendingOrder);
    g.setLinhaFiltroVisivel(l.value(QStringLiteral("linhaFiltro")).toBool());
    g.setRodapeVisivel(l.value(QStringLiteral("rodape")).toBool());
    QList<int> grupos;
    for (const QJsonValue& v : l.value(QStringLiteral("agrupamento")).toArray()) {
        const int c = g.colunaPorNome(v.toString());
        if (c >= 0)
            grupos.push_back(c);
    }
    // The list replaces the present grouping even when empty, so a layout saved without groups
    // ungroups the grid.
    if (g.agrupamentoPermitido())
        g.setAgrupamento(grupos);
}

}  // namespace

bool GravaConfiguracoesGrid(const TGrade& grade, const QString& nome, bool registro)
{
    const QString texto = QString::fromUtf8(QJsonDocument(layoutDe(grade)).toJson(QJsonDocument::Compact));
    if (registro) {
        platform::Settings::setValue(nome, kChave, texto);
    } else {
        QSettings ini(arquivoIni(nome), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Grade/") + kChave, texto);
        ini.sync();
    }
    return true;
}

bool RestauraConfiguracoesGrid(TGrade& grade, const QString& nome, bool registro)
{
    // Stays empty when there is no ini file; text that does not parse to a JSON object leaves the
    // grid untouched.
    QString texto;
    if (registro) {
        texto = platform::Settings::value(nome, kChave).toString();
    } else if (QFile::exists(arquivoIni(nome))) {
        QSettings ini(arquivoIni(nome), QSettings::IniFormat);
        texto = ini.value(QStringLiteral("Grade/") + kChave).toString();
    }
    const QJsonDocument d = QJsonDocument::fromJson(texto.toUtf8());
    if (d.isObject())
        aplicar(grade, d.object());
    return true;
}

}  // namespace funcoes
