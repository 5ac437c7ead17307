#pragma once
// The credit-bureau query window ("CONSULTA SPC"): the inputs the registry or the sale screen fill,
// "Consultar" and "Refazer Última Consulta", and the answer's groups with their summaries. After a
// failed request the result area stays empty.

#include "registries/consultas/spc.h"

#include <QMap>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace registries {

class TFrmConsultaSPC : public QWidget {
    Q_OBJECT
public:
    TFrmConsultaSPC(QSqlDatabase db, int estacao, QWidget* parent = nullptr);

    QRadioButton* Fisica = nullptr;
    QRadioButton* Juridica = nullptr;
    QLineEdit* Docto = nullptr;
    QLineEdit* Nome = nullptr;
    QLineEdit* Nascimento = nullptr;
    QPushButton* Consultar = nullptr;
    QPushButton* Refazer = nullptr;
    QGroupBox* Grupo(const QString& titulo) const { return grupos_.value(titulo); }
    QTableWidget* Tabela(const QString& titulo) const { return tabelas_.value(titulo); }
    QLabel* Resumo(const QString& nome) const { return resumos_.value(nome); }

    void Preencher(const QVariantMap& cliente);  // pessoa, cpf, cnpj, nome, nascimento
    void Executar();
    void RefazerUltima();

    // The one window, opened for the customer (the registry's and the sale screen's "SPC").
    static TFrmConsultaSPC* Abrir(const QVariantMap& cliente);

protected:
    void keyPressEvent(QKeyEvent* ev) override;

private:
    void limpar();
    void mostrar(const RespostaSPC& r, bool empresa);
    bool empresa() const;
    void trocarPessoa();

    ConsultaSPC consulta_;
    QMap<QString, QGroupBox*> grupos_;
    QMap<QString, QTableWidget*> tabelas_;
    QMap<QString, QLabel*> resumos_;
    QLabel* sintese_ = nullptr;
};

}  // namespace registries
