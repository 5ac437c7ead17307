#pragma once
// The shell's data grid: a QTableView over any model, with a display format per column, an
// optional filter row (one text per column, matched anywhere in the shown text, case ignored) and
// an optional summary footer (sum, count, average, minimum, maximum of the rows that pass the
// filter). Columns are known by name: the model's header (Qt::UserRole, else its caption).

#include <QAbstractItemModel>
#include <QSortFilterProxyModel>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <vector>

class QTableView;
class QLineEdit;
class QLabel;

enum class TipoColuna { Texto, Numero, Data };
enum class TipoSumario { Nenhum = 0, Soma, Contagem, Media, Minimo, Maximo };

struct FormatoColuna {
    TipoColuna tipo = TipoColuna::Texto;
    // "#,##0.00" style for numbers (',' groups, the digits after '.' are the decimals), "dd/mm/yyyy"
    // style for dates; empty: two decimals grouped, or dd/mm/yyyy.
    QString mascara;
};

class ModeloFiltroGrade;

class TGrade : public QWidget {
    Q_OBJECT
public:
    explicit TGrade(QWidget* parent = nullptr);
    ~TGrade() override;

    void setModel(QAbstractItemModel* modelo);
    QAbstractItemModel* modelo() const;
    QSortFilterProxyModel* proxy() const;
    QTableView* view() const { return view_; }

    int colunas() const;
    QString nomeColuna(int coluna) const;
    QString caption(int coluna) const;
    int colunaPorNome(const QString& nome) const;   // -1 when none

    void setFormato(int coluna, FormatoColuna f);
    FormatoColuna formato(int coluna) const;
    // The value as the grid shows it in that column.
    QString textoValor(int coluna, const QVariant& valor) const;
    // The number the value stands for (numbers given as text too); ok false when none.
    static double numero(const QVariant& valor, bool* ok);

    void setFiltro(int coluna, const QString& texto);
    QString filtro(int coluna) const;
    // The search panel: rows whose shown text holds it in any column.
    void setPesquisa(const QString& texto);
    void setSumario(int coluna, TipoSumario s);
    TipoSumario sumario(int coluna) const;
    QString textoSumario(int coluna) const;   // "" for a column without a summary

    void setLinhaFiltroVisivel(bool v);
    bool linhaFiltroVisivel() const;
    void setRodapeVisivel(bool v);
    bool rodapeVisivel() const;

signals:
    void layoutAlterado();

private:
    void reconstruirLinhas();
    void posicionarLinhas();
    void atualizarRodape();

    QTableView* view_ = nullptr;
    ModeloFiltroGrade* proxy_ = nullptr;
    QWidget* linhaFiltro_ = nullptr;
    QWidget* rodape_ = nullptr;
    std::vector<QLineEdit*> editoresFiltro_;
    std::vector<QLabel*> rotulosRodape_;
    std::vector<FormatoColuna> formatos_;
    std::vector<TipoSumario> sumarios_;
    bool linhaFiltroVisivel_ = false;
    bool rodapeVisivel_ = false;
};
