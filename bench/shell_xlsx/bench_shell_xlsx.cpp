// Export of a 100,000-row grid (4 text, 4 amount and 4 date columns) through the grid and its
// export, against the floor: libxlsxwriter writing the same cells, already in UTF-8, directly.
// Aim: within 2x of the floor.
#include "apoio/curto.h"
#include "shell/ui/funcoes_grade.h"
#include "shell/ui/tgrade.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <cstdio>
#include <vector>

namespace {

// Read by both the model and the floor, so the two sides write the same number of rows.
const int kLinhas = qvrbench::Curto(100000, 1000);
constexpr int kColunas = 12;

// Keeps each kind of value in one flat vector, row after row with four entries a row. The floor
// reads the same vectors, so any change to the data or to its order reaches both sides.
class Modelo : public QAbstractTableModel {
public:
    std::vector<QString> textos;   // kLinhas x 4
    std::vector<double> valores;   // kLinhas x 4
    std::vector<QDate> datas;      // kLinhas x 4
    Modelo()
    {
        textos.reserve(kLinhas * 4);
        for (int r = 0; r < kLinhas; ++r) {
            for (int c = 0; c < 4; ++c) {
                textos.push_back(QStringLiteral("Produto %1 coluna %2 ação").arg(r).arg(c));
                // The remainder is taken in whole numbers and then divided, which keeps values
                // between 0.00 and 999.99. Row 3, c = 2: 111 + 202 = 313, so 3.13.
                valores.push_back((r * 37 + c * 101) % 100000 / 100.0);
                // The remainder keeps dates within 3,000 days from the first of January 2020.
                datas.push_back(QDate(2020, 1, 1).addDays((r + c) % 3000));
            }
        }
    }
    int rowCount(const QModelIndex& = {}) const override { return kLinhas; }
    int columnCount(const QModelIndex& = {}) const override { return kColunas; }
    QVariant data(const QModelIndex& i, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        // The column divided by 4 picks the vector and its remainder the place in the row. Row 2,
        // column 5: k = 2 * 4 + 1 = 9 and 5 / 4 = 1, so valores[9].
        const std::size_t k = std::size_t(i.row()) * 4 + std::size_t(i.column() % 4);
        switch (i.column() / 4) {
        case 0: return textos[k];
        case 1: return valores[k];
        default: return datas[k];
        }
    }
    // The same heading text that piso writes in its row 0.
    QVariant headerData(int s, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole)
            return QStringLiteral("Coluna %1").arg(s);
        return {};
    }
};

// Returns milliseconds. Text and dates are converted before the clock starts, so the time is that
// of libxlsxwriter alone, apart from the few headings.
double piso(const Modelo& m, const QString& arquivo)
{
    std::vector<QByteArray> utf8;
    utf8.reserve(m.textos.size());
    for (const QString& t : m.textos)
        utf8.push_back(t.toUtf8());
    std::vector<double> serial;
    // Spreadsheet dates are day counts; with this base the first of January 2020 is 43831.
    // Starting on 30 December makes up for the 29 February 1900 that the format counts but the
    // calendar lacks, so it suits dates from March 1900 on.
    for (const QDate& d : m.datas)
        serial.push_back(double(QDate(1899, 12, 30).daysTo(d)));
    QElapsedTimer t;
    t.start();
    lxw_workbook_options o{};
    // In this mode the library keeps just the current row in memory, so cells must be written in
    // row order, as the loops below do.
    o.constant_memory = LXW_TRUE;
    lxw_workbook* wb = workbook_new_opt(arquivo.toLocal8Bit().constData(), &o);
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    lxw_format* num = workbook_add_format(wb);
    format_set_num_format(num, "#,##0.00");
    lxw_format* dat = workbook_add_format(wb);
    format_set_num_format(dat, "dd/mm/yyyy");
    lxw_format* cab = workbook_add_format(wb);
    format_set_bold(cab);
    for (int c = 0; c < kColunas; ++c)
        worksheet_write_string(ws, 0, lxw_col_t(c), QStringLiteral("Coluna %1").arg(c).toUtf8().constData(), cab);
    for (int r = 0; r < kLinhas; ++r) {
        for (int c = 0; c < 4; ++c)
            worksheet_write_string(ws, lxw_row_t(r + 1), lxw_col_t(c), utf8[std::size_t(r) * 4 + std::size_t(c)].constData(), nullptr);
        for (int c = 0; c < 4; ++c)
            worksheet_write_number(ws, lxw_row_t(r + 1), lxw_col_t(4 + c), m.valores[std::size_t(r) * 4 + std::size_t(c)], num);
        for (int c = 0; c < 4; ++c)
            worksheet_write_number(ws, lxw_row_t(r + 1), lxw_col_t(8 + c), serial[std::size_t(r) * 4 + std::size_t(c)], dat);
    }
    // Assembles and compresses the file, hence inside the timed part. It also frees the workbook
    // with its sheet and formats.
    workbook_close(wb);
    return double(t.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv)
{
    // Must be set before QApplication is built, which picks the platform then; offscreen needs no
    // display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // Declared before the grid, so it is destroyed after the grid that refers to it.
    Modelo m;
    TGrade g;
    g.setModel(&m);
    // The column ranges follow the model's groups, amounts in 4 to 7 and dates in 8 to 11, with
    // the same format strings as the floor.
    for (int c = 4; c < 8; ++c)
        g.setFormato(c, {TipoColuna::Numero, QStringLiteral("#,##0.00")});
    for (int c = 8; c < 12; ++c)
        g.setFormato(c, {TipoColuna::Data, QStringLiteral("dd/mm/yyyy")});
    // Starting values far above a real time, so the first round replaces them.
    double melhorPiso = 1e18, melhorGrade = 1e18;
    // Floor and grid take turns, so a change in machine load tends to touch both; the best of
    // three is kept for each, which leaves out slowed rounds.
    for (int i = 0; i < 3; ++i) {
        melhorPiso = std::min(melhorPiso, piso(m, dir.filePath(QStringLiteral("piso.xlsx"))));
        QElapsedTimer t;
        t.start();
        QString erro;
        if (!funcoes::GravarGradeXLSX(g, dir.filePath(QStringLiteral("grade.xlsx")), &erro)) {
            std::fprintf(stderr, "export: %s\n", erro.toUtf8().constData());
            return 1;
        }
        melhorGrade = std::min(melhorGrade, double(t.nsecsElapsed()) / 1e6);
    }
    std::printf("xlsx export, %d rows x %d columns\n", kLinhas, kColunas);
    std::printf("  floor (libxlsxwriter, same cells): %8.1f ms\n", melhorPiso);
    std::printf("  grid export:                       %8.1f ms  (%.2fx the floor, aim <= 2x)\n", melhorGrade,
                melhorGrade / melhorPiso);
    // Judges the best times: 900 ms against a floor of 500 ms is 1.8x and meets the aim.
    return qvrbench::StatusDasMetas(melhorGrade <= 2 * melhorPiso);
}
