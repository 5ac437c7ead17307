#include "invoicing/config/ui/frmlognfceoffline.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

TFrmLogNFCeOffline::TFrmLogNFCeOffline(QSqlDatabase db, std::function<void(int)> imprimirVenda, QWidget* parent)
    : QWidget(parent), log_(db), imprimir_(std::move(imprimirVenda))
{
    setObjectName(QStringLiteral("FrmLogNFCeOffline"));
    setWindowTitle(QStringLiteral("Log de NFCe Offline"));
    paginas_ = new QStackedWidget(this);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(paginas_);

    // "Pesquisar"
    auto* pesquisa = new QWidget;
    auto* lp = new QVBoxLayout(pesquisa);
    auto* datas = new QHBoxLayout;
    de_ = new QDateEdit(QDate::currentDate().addDays(-1));
    ate_ = new QDateEdit(QDate::currentDate());
    for (QDateEdit* d : {de_, ate_}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    datas->addWidget(new QLabel(QStringLiteral("De")));
    datas->addWidget(de_);
    datas->addWidget(new QLabel(QStringLiteral("Até")));
    datas->addWidget(ate_);
    datas->addStretch();
    lp->addLayout(datas);
    grade_ = new QTableWidget(0, 9);
    grade_->setObjectName(QStringLiteral("Grid"));
    grade_->setHorizontalHeaderLabels({QStringLiteral("ID"), QStringLiteral("Nº Venda sem retorno"),
                                       QStringLiteral("Status \"Sem retorno\""), QStringLiteral("Nº Venda Offline"),
                                       QStringLiteral("Status \"Offline\""), QStringLiteral("Data"), QStringLiteral("Log"),
                                       QStringLiteral("Visualizado"), QStringLiteral("Data Visualizado")});
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->setToolTip(QStringLiteral("Clique aqui para visualizar."));
    lp->addWidget(grade_);
    paginas_->addWidget(pesquisa);

    // "Informações"
    auto* info = new QWidget;
    auto* li = new QVBoxLayout(info);
    detalhes_ = new QLabel;
    li->addWidget(detalhes_);
    li->addWidget(new QLabel(QStringLiteral("Log:")));
    texto_ = new QPlainTextEdit;
    texto_->setReadOnly(true);
    li->addWidget(texto_);
    itens_ = new QTableWidget(0, 7);
    itens_->setHorizontalHeaderLabels({QStringLiteral("Codigo"), QStringLiteral("Produto"), QStringLiteral("UN"),
                                       QStringLiteral("Valor UN"), QStringLiteral("QTD"), QStringLiteral("Valor total"),
                                       QStringLiteral("NCM")});
    itens_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    li->addWidget(itens_);
    li->addWidget(new QLabel(QStringLiteral("Nota(s) offline devem ser transmitidas no máximo de 24 horas após a emissão, "
                                            "caso esse prazo não seja cumprido, é passível de multa.")));
    auto* botoes = new QHBoxLayout;
    auto* voltar = new QPushButton(QStringLiteral("Voltar"));
    voltar->setObjectName(QStringLiteral("BTNvoltar"));
    voltar->setToolTip(QStringLiteral("Clique aqui para voltar."));
    auto* imprimir = new QPushButton(QStringLiteral("Imprimir"));
    imprimir->setObjectName(QStringLiteral("BTNImprimir"));
    imprimir->setToolTip(QStringLiteral("Clique aqui para imprimir a venda."));
    botoes->addWidget(voltar);
    botoes->addWidget(imprimir);
    botoes->addStretch();
    li->addLayout(botoes);
    paginas_->addWidget(info);

    connect(de_, &QDateEdit::dateChanged, this, [this] { Pesquisar(); });
    connect(ate_, &QDateEdit::dateChanged, this, [this] { Pesquisar(); });
    connect(grade_, &QTableWidget::cellDoubleClicked, this, [this](int l, int) { MostrarLinha(l); });
    connect(voltar, &QPushButton::clicked, this, [this] { paginas_->setCurrentIndex(0); });
    connect(imprimir, &QPushButton::clicked, this, [this] { Imprimir(); });
    Pesquisar();
}

void TFrmLogNFCeOffline::Pesquisar()
{
    if (!de_->date().isValid() || !ate_->date().isValid()) return;
    linhas_ = log_.Listar(de_->date(), ate_->date());
    grade_->setRowCount(int(linhas_.size()));
    for (int i = 0; i < int(linhas_.size()); ++i) {
        const fiscalconfig::PassagemNFCeOffline& p = linhas_[size_t(i)];
        const QStringList c = {QString::number(p.id),
                               QString::number(p.vendaSemRetorno),
                               p.textoSemRetorno,
                               QString::number(p.vendaOffline),
                               p.textoOffline,
                               p.data.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
                               p.log,
                               p.visualizado ? QStringLiteral("Sim") : QStringLiteral("Não"),
                               p.dataVisualizado.toString(QStringLiteral("dd/MM/yyyy"))};
        for (int k = 0; k < c.size(); ++k) grade_->setItem(i, k, new QTableWidgetItem(c[k]));
    }
}

void TFrmLogNFCeOffline::MostrarLinha(int linha)
{
    if (linha < 0 || linha >= int(linhas_.size())) return;
    atual_ = linha;
    const fiscalconfig::PassagemNFCeOffline& p = linhas_[size_t(linha)];
    const std::vector<QVariantMap> itens = log_.Abrir(p);
    detalhes_->setText(QStringLiteral("ID: %1   Nº Venda sem retorno: %2   Nº Venda Offline: %3   Data: %4\nStatus: %5   "
                                      "Status: %6   Data Visualizado: %7")
                           .arg(p.id)
                           .arg(p.vendaSemRetorno)
                           .arg(p.vendaOffline)
                           .arg(p.data.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), p.textoSemRetorno, p.textoOffline,
                                p.dataVisualizado.toString(QStringLiteral("dd/MM/yyyy"))));
    texto_->setPlainText(p.log);
    // Amounts as the database gives them, with the decimal comma.
    auto decimal = [](const QVariant& v) { return v.toString().replace(QLatin1Char('.'), QLatin1Char(',')); };
    itens_->setRowCount(int(itens.size()));
    for (int i = 0; i < int(itens.size()); ++i) {
        const QVariantMap& m = itens[size_t(i)];
        const QStringList c = {m.value(QStringLiteral("codigo_produto")).toString(),
                               m.value(QStringLiteral("nome_produto")).toString(),
                               m.value(QStringLiteral("un")).toString(),
                               decimal(m.value(QStringLiteral("valor_un"))),
                               m.value(QStringLiteral("qtd")).toString(),
                               decimal(m.value(QStringLiteral("valor_total"))),
                               m.value(QStringLiteral("ncm")).toString()};
        for (int k = 0; k < c.size(); ++k) itens_->setItem(i, k, new QTableWidgetItem(c[k]));
    }
    paginas_->setCurrentIndex(1);
}

void TFrmLogNFCeOffline::Imprimir()
{
    if (atual_ >= 0 && atual_ < int(linhas_.size())) fiscalconfig::TLogNFCeOffline::Imprimir(linhas_[size_t(atual_)], imprimir_);
}

void TFrmLogNFCeOffline::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QWidget::keyPressEvent(e);
}
