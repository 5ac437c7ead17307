#pragma once
// The database of the order desks' tests: products (two plain ones and two kits), a customer, a
// seller, a service and the stations' settings, set up again before each test.

#include "support/teclas_atras.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <vector>

namespace qvrtest::orders {

inline const QDate kHojeOrders(2026, 3, 10);

QSqlDatabase Banco();
QString Texto(const QString& sql, QSqlDatabase db = Banco());
int Contar(const QString& sql, QSqlDatabase db = Banco());
void Executar(const QString& sql, QSqlDatabase db = Banco());

// Once per program: the connection, the audit table, the settings tables.
void PrepararPrograma();
// Before each test: the registries and settings (stock 100 of 101, 50 of 102; kits 201 = 2×101 +
// 1×102 and 202 = 3×102), empty documents and work tables of stations 1 and 2.
void PrepararBase();
// The settings of a station: RETIRAR_ESTOQUE, BAIXAR_ESTOQUE, CONTROLAR_KITS.
void Ajustes(int estacao, bool retirar, bool baixar, bool kits);
// "101:100.00000 102:50.00000 ..." for the products.
QString Estoques(QSqlDatabase db = Banco());
// The window as drawn, saved as <nome>.png in the folder QVR_CAPTURAS names (nothing when unset).
void Capturar(class QWidget* w, const char* nome);
// A field typed as the desk does: focus, all selected, the text, Enter, and its edit finished.
void Escrever(class QLineEdit* e, const QString& t);
// An order window's new line by keys: F2, the text typed in the cell it opens, Enter; false when no
// cell took the focus.
bool LinhaDigitada(class QWidget* janela, const QString& texto);
// Keys typed to a window behind a dialog that opened over it (support/teclas_atras.h).
using qvrtest::TeclasAtras;

}  // namespace qvrtest::orders
