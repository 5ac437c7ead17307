#pragma once
// "Alterar Numeração inicial Cte" / "MDFe": the thin window over numeracao_transporte.h, opened
// with the highest number used; "&Confirmar" checks the right and moves the sequence.

#include "invoicing/transport/numeracao_transporte.h"

#include <QSqlDatabase>
#include <QWidget>

#include <functional>

class QLineEdit;

namespace transportdesk {

class TFrmAlteraNumTransporte : public QWidget {
public:
    using Direito = std::function<bool(QString& mensagem)>;
    using Registrar = std::function<void(const QString&)>;

    TFrmAlteraNumTransporte(const Descritor& d, QSqlDatabase db, Direito direito, Registrar registrar, QWidget* parent = nullptr);

    void Confirmar();
    QLineEdit* Valor() const { return m_valor; }

private:
    const Descritor& m_d;
    QSqlDatabase m_db;
    Direito m_direito;
    Registrar m_registrar;
    QLineEdit* m_valor = nullptr;
};

}  // namespace transportdesk
