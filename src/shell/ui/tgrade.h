#pragma once
// The shell's data grid: a QTableView over any model, with a display format per column, an
// optional filter row (one text per column, matched anywhere in the shown text, case ignored) and
// an optional summary footer (sum, count, average, minimum, maximum of the rows that pass the
// filter). Columns are known by name: the model's header (Qt::UserRole, else its caption).
// Rows can be grouped by one or more columns: a heading row per value ("Caption: value (n)") over
// the rows that hold it, folded away and back by double click, Enter, + and -; the header's menu
// groups and ungroups. Grouped, the view shows its own model: read the source row of a view index
// with linhaDaFonte.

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
class ModeloAgrupadoGrade;
class QMenu;

// One row of the grouped grid: a heading (its level, text and row count) or a row of the proxy.
struct LinhaAgrupada {
    int nivel = 0;
    int linhaProxy = -1;    // -1: a heading
    QString titulo;         // "Caption: value (n)"
    QString chave;          // the values of the levels down to this one
    int quantidade = 0;
    bool ehTitulo() const { return linhaProxy < 0; }
};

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

    // Grouping, outermost column first; empty: none.
    void setAgrupamento(const QList<int>& colunas);
    QList<int> agrupamento() const { return agrupamento_; }
    void agrupar(int coluna);
    void desagrupar(int coluna);              // -1: every column
    void setAgrupamentoPermitido(bool v) { agrupamentoPermitido_ = v; }
    bool agrupamentoPermitido() const { return agrupamentoPermitido_; }
    // The rows as the view shows them (folded groups left out), or every row with every group
    // expanded, as the export writes them.
    std::vector<LinhaAgrupada> linhasAgrupadas(bool todasExpandidas) const;
    // Folding a heading row of the view; false when the row is not a heading.
    bool alternarGrupo(int linhaView);
    void expandirGrupos(bool expandir);
    bool ehTitulo(int linhaView) const;
    // The source model's row of a view index; -1 for a heading row or an invalid index.
    int linhaDaFonte(const QModelIndex& indiceDaView) const;
    // The header's menu for a column (the caller owns it).
    QMenu* menuCabecalho(int coluna, QWidget* pai = nullptr);

    void setLinhaFiltroVisivel(bool v);
    bool linhaFiltroVisivel() const;
    void setRodapeVisivel(bool v);
    bool rodapeVisivel() const;

signals:
    void layoutAlterado();

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    void reconstruirLinhas();
    void posicionarLinhas();
    void atualizarRodape();
    void aplicarModeloDaView();
    void marcarTitulos();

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
    ModeloAgrupadoGrade* agrupado_ = nullptr;
    QList<int> agrupamento_;
    bool agrupamentoPermitido_ = true;

    friend class ModeloAgrupadoGrade;
};
